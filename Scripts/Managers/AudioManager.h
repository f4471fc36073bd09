#pragma once
// The game's sounds. The nuts play the pick and place sounds through the one live instance; a
// finished screw, a won and a lost level, a press on a button and a refused move have sounds
// of their own. The player's sound switch (stored, PlayerPrefsManager) mutes every one of
// them: applied when the service is made, and at once when the player changes it.

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Scripts/Managers/PlayableAudio.h"

class AudioManager : public Component {
public:
    static inline Ref<AudioManager> Instance;

    PlayableAudio pickNutSound;
    PlayableAudio placeNutSound;
    PlayableAudio winSound;
    PlayableAudio loseSound;
    PlayableAudio screwCompletedSound;
    PlayableAudio buttonClickSound;
    PlayableAudio refusedMoveSound;

    void Awake() override;
    // Switches sound off if on and on if off, stores the choice and answers the new setting.
    bool ToggleSoundStatus();

    // Plays one of the sounds through the live instance, if there is one.
    static void Play(PlayableAudio AudioManager::*sound);
};
