#pragma once
// The game's sounds. The nuts play the pick and place sounds through the one live instance.

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Scripts/Managers/PlayableAudio.h"

class AudioManager : public Component {
public:
    static inline Ref<AudioManager> Instance;

    PlayableAudio pickNutSound;
    PlayableAudio placeNutSound;
    // Held for a won or lost level; nothing plays them.
    PlayableAudio winSound;
    PlayableAudio loseSound;

    void Awake() override;
};
