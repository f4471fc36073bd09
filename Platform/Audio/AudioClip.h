#pragma once
// A sound: mono 16-bit samples at a rate, made at start-up or loaded.

#include <cstdint>
#include <string>
#include <vector>

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;
};
