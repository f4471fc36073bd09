/*
 * Keeps the audio backend's mute in step with the stored sound switch and plays sounds by member
 * pointer on the registered instance.
 */
#include "Scripts/Managers/AudioManager.h"

#include "Platform/Audio/AudioBackend.h"
#include "Platform/Core/World.h"
#include "Scripts/Managers/PlayerPrefsManager.h"

void AudioManager::Awake() {
    // Comes before the duplicate check, so even a copy that destroys itself has applied the stored
    // setting.
    AudioBackend::SetMuted(!PlayerPrefsManager::GetSoundEffectsStatus());
    if (Instance) {
        World::Destroy(gameObject());
        return;
    }
    Instance = this;
}

bool AudioManager::ToggleSoundStatus() {
    const bool status = !PlayerPrefsManager::GetSoundEffectsStatus();
    PlayerPrefsManager::SetSoundEffectsStatus(status);
    AudioBackend::SetMuted(!status);
    return status;
}

void AudioManager::Play(PlayableAudio AudioManager::*sound) {
    if (AudioManager* audio = Instance.Get()) (audio->*sound).PlaySound();
}
