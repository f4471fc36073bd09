#pragma once
// A sound the game plays: the source it plays on and the clip.

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Ref.h"

struct PlayableAudio {
    Ref<AudioSource> source;
    const AudioClip* clip = nullptr;

    // Plays the clip once; it overlaps the same sound if that is still playing.
    void PlaySound() const {
        if (AudioSource* s = source.Get()) s->PlayOneShot(clip);
    }
};
