#include "Platform/Audio/AudioSource.h"

#include "Platform/Audio/AudioBackend.h"

namespace {
class NullAudio : public AudioBackend {
public:
    void Play(const AudioClip&, float) override {}
};
std::unique_ptr<AudioBackend>& Backend() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudio>();
    return backend;
}
AudioBackend::PlayListener g_listener = nullptr;
}  // namespace

AudioBackend& AudioBackend::Current() { return *Backend(); }
void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    Backend() = backend ? std::move(backend) : std::make_unique<NullAudio>();
}
void AudioBackend::Reset() {
    Backend() = std::make_unique<NullAudio>();
    g_listener = nullptr;
}
void AudioBackend::SetPlayListener(PlayListener listener) { g_listener = listener; }
AudioBackend::PlayListener AudioBackend::Listener() { return g_listener; }

void AudioSource::PlayOneShot(const AudioClip* clip) {
    if (!clip) return;
    ++_played;
    if (g_listener) g_listener(*clip);
    Backend()->Play(*clip, volume);
}
