#pragma once
// The window build's sound: clips played through SDL_mixer, each on a free channel so that a
// sound started while another is still playing overlaps it.
//
// Open opens the sound device (SDL's audio subsystem must be initialised); a machine with no
// sound device gets a log line and the driver keeps the null backend. A clip is converted to
// the device's format the first time it plays and kept until the backend closes, keyed by
// the clip's address, name and sample count (clips live as long as the game's assets).

#include <memory>
#include <string>
#include <unordered_map>

#include "Platform/Audio/AudioBackend.h"

struct Mix_Chunk;

class SdlMixerAudio : public AudioBackend {
public:
    // Enough for a burst of short sounds played over one another.
    static constexpr int Channels = 24;

    // An open backend, or nothing (with error set) when the device can't be opened.
    static std::unique_ptr<SdlMixerAudio> Open(std::string& error);
    ~SdlMixerAudio() override;

    void Play(const AudioClip& clip, float volume) override;

private:
    SdlMixerAudio() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    struct Cached {
        std::string name;
        size_t samples = 0;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const AudioClip*, Cached> _chunks;
};
