// Presses go where the player sees them on the first level's tap-to-start screen: the gear,
// and the settings it opens over the screen, take their presses without starting the level,
// and the power-up panel, still fully transparent until the level starts, takes none, so a
// press on it starts the level. And a
// scripted press while the consent form is up is the form's, as a finger's is in the window
// and the page.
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

    // The settings open over the waiting level without pausing it (nothing runs yet); the
    // switch flipped; closed, the start screen still waits.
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

// A fresh data folder: the form shows from 0.22 s and the simulated user would answer it at
// 1.22 s. A press beside its buttons does nothing; one on "Accept" answers it there and then.
TEST_F(FaultRun, APressUnderTheConsentFormIsTheFormsNotTheGames) {
    const std::vector<json> lines = PlayScript(R"({"t":0.5,"tap":{"x":540,"y":960}}
{"t":0.8,"tap":{"x":540,"y":1140}}
{"t":1.0,"snapshot":true}
{"t":1.5,"tap":{"x":540,"y":960}}
{"t":2,"quit":true}
)");
    auto first = [&](const std::function<bool(const json&)>& match) {
        auto it = std::find_if(lines.begin(), lines.end(), match);
        return it == lines.end() ? -1.0 : (*it)["t"].get<double>();
    };
    const double answered =
        first([](const json& l) { return l["kind"] == "consent" && l["what"] == "answer"; });
    EXPECT_GT(answered, 0.79);
    EXPECT_LT(answered, 0.85);
    EXPECT_GE(first([](const json& l) { return IsEvent(l, "OnLevelStarted"); }), 1.5);
    const double felt = first([](const json& l) { return l["kind"] == "haptic"; });
    EXPECT_TRUE(felt < 0 || felt >= 1.5) << "a press reached the board under the form at " << felt;
    for (const json& l : lines)
        if (l["kind"] == "snapshot") {
            EXPECT_EQ(l["ui"]["TapToStartScreenController"]["active"], true);
            EXPECT_EQ(l["ui"]["TapToStartScreenController"]["scale"], 1);
        }
}

}  // namespace
}  // namespace faults
