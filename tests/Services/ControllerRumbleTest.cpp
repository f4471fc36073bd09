#include <gtest/gtest.h>

#include "Platform/App/Engine.h"
#include "Platform/Services/ControllerRumble.h"

// No controller is plugged in here: the backend must find none, and every preset must still
// be counted by the library and be harmless.
TEST(ControllerRumble, WithoutAControllerPresetsDoNothingButStillCount) {
    Engine engine;
    auto rumble = std::make_unique<ControllerRumble>();
    ControllerRumble* backend = rumble.get();
    Haptics::Install(std::move(rumble));
    for (auto p : {HapticPreset::Selection, HapticPreset::Success, HapticPreset::RigidImpact,
                   HapticPreset::SoftImpact, HapticPreset::None})
        Haptics::PlayPreset(p);
    EXPECT_FALSE(backend->HasController());
    EXPECT_EQ(Haptics::VibrationCount(), 4);
    Haptics::SetHapticsActive(false);
    EXPECT_EQ(ControllerRumble::BurstFor(HapticPreset::None).ms, 0u);
    EXPECT_GT(ControllerRumble::BurstFor(HapticPreset::Success).ms,
              ControllerRumble::BurstFor(HapticPreset::SoftImpact).ms);
}
