/*
 * Checks that the haptics manager keeps three things in step: the stored switch, the global
 * Haptics state and the single registered instance. The vibration count shows whether a request
 * got through, since a muted one leaves it unchanged. Each test makes its own Engine before
 * creating objects.
 */
#include <gtest/gtest.h>

#include "Platform/App/Engine.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scripts/Managers/HapticManager.h"
#include "Scripts/Managers/PlayerPrefsManager.h"

TEST(HapticManager, FollowsTheStoredSwitchAndTogglesIt) {
    Engine engine;
    // Stored before the component is added, because the manager must have applied the setting by
    // the time AddComponent returns.
    PlayerPrefs::SetInt("HapticStatus", 0);
    auto* h = GameObject::Create("Haptics")->AddComponent<HapticManager>();
    EXPECT_EQ(HapticManager::Instance.Get(), h);
    EXPECT_FALSE(Haptics::IsHapticsActive());
    h->PlayHaptic(HapticPreset::SoftImpact);
    EXPECT_EQ(Haptics::VibrationCount(), 0);

    EXPECT_TRUE(h->ToggleHapticStatus());
    EXPECT_EQ(PlayerPrefs::GetInt("HapticStatus"), 1);
    h->PlayHaptic(HapticPreset::SoftImpact);  // takes effect at once
    EXPECT_EQ(Haptics::VibrationCount(), 1);
    EXPECT_FALSE(h->ToggleHapticStatus());
    EXPECT_EQ(PlayerPrefs::GetInt("HapticStatus"), 1 - 1);
    h->PlayHaptic(HapticPreset::Success);
    EXPECT_EQ(Haptics::VibrationCount(), 1);
}

TEST(HapticManager, ACopyRemovesItselfButStillAppliesTheSetting) {
    Engine engine;
    auto* first = GameObject::Create("Haptics")->AddComponent<HapticManager>();
    Haptics::SetHapticsActive(false);  // out of step with the store (fresh install: on)
    auto* copyObject = GameObject::Create("Haptics copy");
    copyObject->AddComponent<HapticManager>();
    EXPECT_TRUE(Haptics::IsHapticsActive());
    // The copy applies the setting at once, but its removal is checked only after a frame has run.
    engine.RunFrame();
    EXPECT_EQ(HapticManager::Instance.Get(), first);
    EXPECT_EQ(World::Find("Haptics copy"), nullptr);
    // A destroyed instance counts as none: the next one takes over.
    World::DestroyImmediate(first->gameObject());
    auto* next = GameObject::Create("Haptics 2")->AddComponent<HapticManager>();
    EXPECT_EQ(HapticManager::Instance.Get(), next);
}
