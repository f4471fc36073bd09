#pragma once
// The browser build's sound: clips played through the page's Web Audio, each Play starting
// its own source node so that a sound started while another is still playing overlaps it.
//
// Browsers keep a page silent until the player touches it: the audio context is made and
// resumed by the first touch, click or key on the page, and a sound asked for before then is
// dropped (a burst of queued sounds all at once would be worse than none). While the page is
// hidden the context is suspended, and resumed when the page shows again.
//
// A clip's samples go to an AudioBuffer the first time it plays and the buffer is reused
// after, keyed by the clip's address, name and sample count (clips live as long as the game's
// assets). At most Voices sounds play at once; one more is dropped rather than cutting one off.
//
// The page can read what happened in Module.webAudio (the backend opened last): the context
// (null before the first touch), and the counts of sources started, sounds dropped and
// buffers uploaded.

#include <string>
#include <unordered_map>

#include "Platform/Audio/AudioBackend.h"

class WebAudio : public AudioBackend {
public:
    static constexpr int Voices = 24;

    // Listens for the page's first touch; plays nothing until then.
    WebAudio();
    // Stops what plays, closes the context and stops listening.
    ~WebAudio() override;

    void Play(const AudioClip& clip, float volume) override;

private:
    // The page's buffer of the clip (uploaded on first use), or -1 for a clip with no sound.
    int BufferFor(const AudioClip& clip);

    struct Cached {
        std::string name;
        size_t samples = 0;
        int buffer = -1;
    };
    int _id;  // the page's number for this backend's state
    std::unordered_map<const AudioClip*, Cached> _buffers;
};
