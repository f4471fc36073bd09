/*
 * Passes one-shot sounds to the installed backend, which plays nothing until Install replaces it.
 * The backend, the mute flag and the listener share one AudioState, reached through S().
 */
#include "Platform/Audio/AudioSource.h"

#include "Platform/Audio/AudioBackend.h"

namespace {
class NullAudio : public AudioBackend {
public:
    void Play(const AudioClip&, float) override {}
};
AudioState& S() {
    return RunState<AudioState>::Get();
}
}  // namespace

AudioState::AudioState() : backend(std::make_unique<NullAudio>()) {}
AudioState::~AudioState() = default;

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    // Null brings the silent backend back, so PlayOneShot needs no check.
    S().backend = backend ? std::move(backend) : std::make_unique<NullAudio>();
}
void AudioBackend::SetPlayListener(PlayListener listener) {
    S().listener = listener;
}
AudioBackend::PlayListener AudioBackend::Listener() {
    return S().listener;
}
void AudioBackend::SetMuted(bool muted) {
    S().muted = muted;
}
bool AudioBackend::Muted() {
    return S().muted;
}

void AudioSource::PlayOneShot(const AudioClip* clip) {
    AudioState& s = S();
    if (!clip || s.muted) return;
    // A muted sound is not reported to the listener either.
    if (s.listener) s.listener(*clip);
    s.backend->Play(*clip, volume);
}
