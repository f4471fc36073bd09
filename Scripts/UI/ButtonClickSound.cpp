/*
 * Subscribes to its button in Start and plays AudioManager's click sound each time onClick is
 * raised.
 */
#include "Scripts/UI/ButtonClickSound.h"

#include "Scripts/Managers/AudioManager.h"

void ButtonClickSound::Start() {
    if (Button* b = button.Get())
        _subscriptions.push_back(b->onClick.Subscribe<&ButtonClickSound::OnClicked>(this));
}

void ButtonClickSound::OnClicked() {
    AudioManager::Play(&AudioManager::buttonClickSound);
}
