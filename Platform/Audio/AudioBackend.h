#pragma once
// Where sounds go. The null backend plays nothing; the window build plays through the
// sound device, mixing overlapping sounds. The backend in use, the play listener and the mute
// switch belong to the running engine: a new engine starts with the null backend, no listener
// and sound on.

#include <memory>

#include "Platform/Core/RunState.h"

struct AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts the clip once at the volume; it overlaps whatever is playing already.
    virtual void Play(const AudioClip& clip, float volume) = 0;

    static void Install(std::unique_ptr<AudioBackend> backend);
    // Told of every sound played (the trace's sound lines).
    using PlayListener = void (*)(const AudioClip& clip);
    static void SetPlayListener(PlayListener listener);
    static PlayListener Listener();
    // The game's sound switch: while muted no source plays anything, and the listener hears
    // of nothing. A new engine starts with sound on.
    static void SetMuted(bool muted);
    static bool Muted();
};

// The sound of one run (the Engine holds it; see RunState.h).
struct AudioState {
    AudioState();
    ~AudioState();
    std::unique_ptr<AudioBackend> backend;  // never null
    AudioBackend::PlayListener listener = nullptr;
    bool muted = false;
};
