#pragma once
// Plays clips from its object's place.

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Component.h"

class AudioSource : public Component {
public:
    float volume = 1.0f;
    // Plays the clip once; a sound still playing on this source goes on underneath.
    void PlayOneShot(const AudioClip* clip);
};
