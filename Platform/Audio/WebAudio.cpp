#include "Platform/Audio/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "Platform/Audio/AudioClip.h"

// The page's side: each backend's state (its context, uploaded buffers, sources and counts,
// and its listeners so that closing can take them off) in Module.webAudioBackends under its
// number; Module.webAudio is the one opened last, for the page to read.
// clang-format off
EM_JS(int, tl_web_audio_open, (int voices), {
    const audio = {
        context: null, buffers: [], sources: new Set(), voices: voices,
        started: 0, dropped: 0, uploads: 0, listeners: [],
    };
    Module.webAudioBackends = Module.webAudioBackends || {};
    Module.webAudioNext = (Module.webAudioNext || 0) + 1;
    const id = Module.webAudioNext;
    Module.webAudioBackends[id] = audio;
    Module.webAudio = audio;
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    // The events a browser counts as the player's gesture: the first one makes and resumes
    // the context; they stay heard until the context runs (a resume can be refused).
    const gestures = ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'];
    const unlock = () => {
        if (!AudioContextType || audio.closed) return;
        if (!audio.context) {
            try {
                audio.context = new AudioContextType();
            } catch (e) {
                console.warn('Sound: none in this browser: ' + e);
                return;
            }
        }
        if (audio.context.state === 'running' || document.hidden) return;
        audio.context.resume().then(() => {
            if (audio.context && audio.context.state === 'running') {
                for (const g of gestures) document.removeEventListener(g, unlock, true);
            }
        }, () => {});
    };
    const visibility = () => {
        if (!audio.context || audio.context.state === 'closed') return;
        if (document.hidden) audio.context.suspend();
        else audio.context.resume().catch(() => {});
    };
    for (const g of gestures) {
        document.addEventListener(g, unlock, true);
        audio.listeners.push([g, unlock]);
    }
    document.addEventListener('visibilitychange', visibility);
    audio.listeners.push(['visibilitychange', visibility]);
    return id;
});

EM_JS(void, tl_web_audio_close, (int id), {
    const audio = Module.webAudioBackends && Module.webAudioBackends[id];
    if (!audio) return;
    delete Module.webAudioBackends[id];
    audio.closed = true;
    // (No destructuring here: the build's JavaScript minifier drops it.)
    for (const heard of audio.listeners) {
        document.removeEventListener(heard[0], heard[1], true);
        document.removeEventListener(heard[0], heard[1]);
    }
    for (const source of audio.sources) source.stop();
    if (audio.context) audio.context.close().catch(() => {});
    audio.context = null;
    audio.buffers = [];
    audio.sources.clear();
});

// Whether a sound asked for now is heard at once: the context runs (after the player's first
// gesture, while the page shows). Otherwise the sound is counted as dropped, since a source
// started on a suspended context would wait and sound with all the others when it resumes.
EM_JS(int, tl_web_audio_ready, (int id), {
    const audio = Module.webAudioBackends[id];
    const ready = audio.context && audio.context.state === 'running';
    if (!ready) ++audio.dropped;
    return ready ? 1 : 0;
});

// Copies the 16-bit samples into a new AudioBuffer; its number, or -1 when the browser
// refuses the buffer (its rate out of range).
EM_JS(int, tl_web_audio_upload, (int id, const int16_t* samples, int count, int sampleRate), {
    const audio = Module.webAudioBackends[id];
    let buffer;
    try {
        buffer = audio.context.createBuffer(1, count, sampleRate);
    } catch (e) {
        console.warn('Sound: a clip at ' + sampleRate + ' Hz can not be played: ' + e);
        return -1;
    }
    const channel = buffer.getChannelData(0);
    const first = samples >> 1;
    for (let i = 0; i < count; ++i) channel[i] = HEAP16[first + i] / 32768;
    audio.buffers.push(buffer);
    ++audio.uploads;
    return audio.buffers.length - 1;
});

EM_JS(void, tl_web_audio_forget, (int id, int buffer), {
    const audio = Module.webAudioBackends[id];
    if (buffer >= 0 && buffer < audio.buffers.length) audio.buffers[buffer] = null;
});

// Starts the buffer once through its own gain node; dropped when every voice is busy.
EM_JS(void, tl_web_audio_play, (int id, int buffer, float volume), {
    const audio = Module.webAudioBackends[id];
    if (audio.sources.size >= audio.voices || !audio.buffers[buffer]) {
        ++audio.dropped;
        return;
    }
    const source = audio.context.createBufferSource();
    source.buffer = audio.buffers[buffer];
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    source.connect(gain).connect(audio.context.destination);
    source.onended = () => {
        audio.sources.delete(source);
        gain.disconnect();
    };
    audio.sources.add(source);
    source.start();
    ++audio.started;
});
// clang-format on

WebAudio::WebAudio() : _id(tl_web_audio_open(Voices)) {}

WebAudio::~WebAudio() {
    tl_web_audio_close(_id);
}

int WebAudio::BufferFor(const AudioClip& clip) {
    auto it = _buffers.find(&clip);
    if (it != _buffers.end() && it->second.name == clip.name &&
        it->second.samples == clip.samples.size())
        return it->second.buffer;
    // Another clip at the same address: its old buffer may still play out, then goes.
    if (it != _buffers.end()) {
        tl_web_audio_forget(_id, it->second.buffer);
        _buffers.erase(it);
    }
    int buffer = -1;
    if (!clip.samples.empty() && clip.sampleRate > 0)
        buffer = tl_web_audio_upload(_id, clip.samples.data(),
                                     static_cast<int>(clip.samples.size()), clip.sampleRate);
    _buffers[&clip] = {clip.name, clip.samples.size(), buffer};
    return buffer;
}

void WebAudio::Play(const AudioClip& clip, float volume) {
    if (!tl_web_audio_ready(_id)) return;
    const int buffer = BufferFor(clip);
    if (buffer < 0) return;
    tl_web_audio_play(_id, buffer, std::clamp(volume, 0.0f, 1.0f));
}
