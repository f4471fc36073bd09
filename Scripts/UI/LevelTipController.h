#pragma once
// The one-line tip of a level that brings a new idea (LevelIdeas: the first countdown, two
// rows, no empty screw, taller screws): it fades in as the level starts and goes at the first
// press. The countdown's line shows only where the countdown runs.

#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Text.h"
#include "Scripts/Data/Level System/LevelIdeas.h"

class LevelEventSo;
class LevelManager;

class LevelTipController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    const LevelManager* levelManager = nullptr;
    Ref<CanvasGroup> canvasGroup;
    Ref<Text> tipTxt;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The line for an idea; `capacity` is the level's tallest screw.
    static std::string TipText(LevelIdea idea, int capacity);
    bool IsShown() const { return _shown; }

private:
    void LevelEventSo_OnLevelStarted();

    bool _shown = false;
    int64_t _shownFrame = -1;
    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
