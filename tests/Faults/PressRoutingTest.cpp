// Presses go where the player sees them on the first level's tap-to-start screen: the gear,
// and the settings it opens over the screen, take their presses without starting the level,
// and the power-up panel, still fully transparent until the level starts, takes none, so a
// press on it starts the level.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

class PressRouting : public FaultRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(PressRouting, TheSettingsDoNotStartTheLevelAndTheHiddenPanelTakesNoPress) {
    const std::vector<json> lines =
        PlayScript(fmt::format(R"({{"t":1.5,"click":"SettingsController.settingsButton"}}
{{"t":1.6,"click":"SettingsController.hapticButton"}}
{{"t":1.7,"snapshot":true}}
{{"t":1.8,"click":"SettingsController.closeButton"}}
{{"t":1.9,"snapshot":true}}
{{"t":2.0,"click":"{}"}}
{{"t":3.0,"snapshot":true}}
{{"t":3.5,"quit":true}}
)",
                               GetParam()));
    std::vector<const json*> snapshots;
    for (const json& l : lines)
        if (l["kind"] == "snapshot") snapshots.push_back(&l);
    ASSERT_EQ(snapshots.size(), 3u);

    // Once the consent form is answered (1.2 s), the settings open over the waiting level
    // without pausing it (nothing runs yet); the switch flipped; closed, the start screen
    // still waits.
    EXPECT_EQ((*snapshots[0])["ui"]["SettingsController"]["scale"], 1.0);
    EXPECT_EQ((*snapshots[0])["paused"], false);
    EXPECT_EQ((*snapshots[0])["store"]["HapticStatus"], 0);
    EXPECT_EQ((*snapshots[1])["ui"]["SettingsController"]["scale"], 0.0);
    EXPECT_EQ((*snapshots[1])["ui"]["TapToStartScreenController"]["active"], true);
    // The press on the hidden power-up is the start screen's: the level starts from it, and no
    // power-up heard it.
    const auto started = std::find_if(lines.begin(), lines.end(),
                                      [](const json& l) { return IsEvent(l, "OnLevelStarted"); });
    ASSERT_NE(started, lines.end());
    EXPECT_GE((*started)["t"].get<double>(), 2.0);
    EXPECT_EQ(CountEvents(lines, "OnCantRollback"), 0);
    EXPECT_EQ(CountEvents(lines, "OnRewardedAdNotReady"), 0);
    EXPECT_EQ(CountEvents(lines, "OnRestartLevelPowerUp"), 0);
    EXPECT_EQ((*snapshots[2])["texts"]["toastMessageTxt"], "");
}

INSTANTIATE_TEST_SUITE_P(HiddenPowerUps, PressRouting,
                         ::testing::Values("RollbackPowerUp.rollbackButton",
                                           "RestartLevelPowerUp.restartLevelButton"),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("Undo") : std::string("Restart");
                         });

}  // namespace
}  // namespace faults
