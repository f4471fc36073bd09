/*
 * Plays clips by wrapping their samples in an in-memory WAV, letting SDL_mixer convert it and
 * caching the resulting chunk. Play gets its chunk from ChunkFor, which converts only on a miss.
 * The backend owns the chunks and halts the channels before freeing them.
 */
#include "Platform/Audio/SdlMixerAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Log.h"

namespace {
// A mono 16-bit WAV image of a clip, so SDL_mixer converts it to the device's format itself.
std::vector<uint8_t> WavOf(const AudioClip& clip) {
    // One second at 44100 Hz is 88,200 data bytes, a RIFF size of 88,236 and 88,244 bytes in all.
    const auto dataBytes = static_cast<uint32_t>(clip.samples.size() * sizeof(int16_t));
    std::vector<uint8_t> wav(44 + dataBytes);
    // WAV numbers are little-endian, so bytes are written low first whatever the machine's order.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) wav[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    auto put16 = [&](size_t at, uint16_t v) {
        wav[at] = static_cast<uint8_t>(v);
        wav[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    std::memcpy(&wav[0], "RIFF", 4);
    put32(4, 36 + dataBytes);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, 1);  // mono
    put32(24, static_cast<uint32_t>(clip.sampleRate));
    put32(28, static_cast<uint32_t>(clip.sampleRate) * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, dataBytes);
    for (size_t i = 0; i < clip.samples.size(); ++i)
        put16(44 + 2 * i, static_cast<uint16_t>(clip.samples[i]));
    return wav;
}
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string& error) {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        error = std::string("can't open the sound device: ") + Mix_GetError();
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

SdlMixerAudio::~SdlMixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [clip, cached] : _chunks) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
}

Mix_Chunk* SdlMixerAudio::ChunkFor(const AudioClip& clip) {
    auto it = _chunks.find(&clip);
    // An address can be reused by another clip, so name and length must match too.
    if (it != _chunks.end() && it->second.name == clip.name &&
        it->second.samples == clip.samples.size())
        return it->second.chunk;
    if (it != _chunks.end()) {
        // -1 halts every channel, so other sounds stop as well.
        Mix_HaltChannel(-1);  // the old chunk may still be playing
        Mix_FreeChunk(it->second.chunk);
        _chunks.erase(it);
    }
    if (clip.samples.empty() || clip.sampleRate <= 0) return nullptr;
    const std::vector<uint8_t> wav = WavOf(clip);
    // The stream only borrows wav, which is enough because the chunk gets its own converted copy;
    // the 1 closes the stream.
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) {
        Log::Error("Sound " + clip.name + " can't be played: " + Mix_GetError());
        // Nothing is cached on failure, so the next Play tries again.
        return nullptr;
    }
    _chunks[&clip] = {clip.name, clip.samples.size(), chunk};
    return chunk;
}

void SdlMixerAudio::Play(const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // The volume belongs to the chunk, so copies of this clip still playing change too. 0.5 gives
    // 64 of 128.
    Mix_VolumeChunk(chunk, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Every channel busy: the sound is dropped rather than cutting one off.
    Mix_PlayChannel(-1, chunk, 0);
}
