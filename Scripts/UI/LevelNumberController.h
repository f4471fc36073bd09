#pragma once
// The level number in the top bar, so a player always knows where they are: counted from one,
// as players count, and set once when the level is chosen (the stored number moves on before
// the next level's scene comes). The puzzle of the day is "Daily".

#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Events/Subscription.h"
#include "Platform/UI/Text.h"

class LevelDataSo;
class LevelEventSo;

class LevelNumberController : public Component {
public:
    LevelEventSo* levelEventSo = nullptr;
    Ref<Text> levelTxt;

    void Start() override;

    // "Level 1" for the stored level 0.
    static std::string LevelText(int storedLevel);
    // In place of the number while the puzzle of the day is played.
    static constexpr std::string_view DailyText = "Daily";

private:
    void LevelEventSo_OnLevelDataSelected(const LevelDataSo* levelDataSo);

    // What it hears; the subscriptions end with it.
    std::vector<Subscription> _subscriptions;
};
