/*
 * Plays one session with an advertisement, the consent form, analytics and haptics, and checks the
 * trace lines it leaves. Lines parses the trace into JSON objects, and Summary turns the kinds
 * asked for into short texts that keep the order of the trace. The expected lists therefore fix
 * the frame, the fields and the order of these events together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/App/TraceRecorder.h"
#include "Platform/Services/Haptics.h"
#include "tests/Managers/ServicesHarness.h"

namespace {
// Each line is a JSON object of its own, and parse throws on a broken one, which fails the test.
// The ordered type keeps the fields as they were written; the default one would sort them by name.
std::vector<nlohmann::ordered_json> Lines(const std::string& text) {
    std::vector<nlohmann::ordered_json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

// "frame kind field=value..." for the lines of the kinds asked for, without t.
std::vector<std::string> Summary(const std::vector<nlohmann::ordered_json>& lines,
                                 const std::set<std::string>& kinds) {
    std::vector<std::string> out;
    for (auto& l : lines) {
        // The object is const here, so [] cannot add a missing key: each line has to have a kind.
        if (!kinds.count(l["kind"])) continue;
        std::string s =
            std::to_string(l["frame"].get<int64_t>()) + " " + l["kind"].get<std::string>();
        // Strings go in without quotes and other values as JSON text, as in "what=load
        // personalized=false". The times are left out, because the frame already places the line.
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it.key() != "t" && it.key() != "game_t" && it.key() != "frame" &&
                it.key() != "kind")
                s += " " + it.key() + "=" + (it->is_string() ? it->get<std::string>() : it->dump());
        out.push_back(s);
    }
    return out;
}
}  // namespace

TEST(Trace, AdConsentAnalyticsAndHapticLines) {
    ServicesHarness h;
    TraceRecorder trace;
    trace.OpenInMemory();
    AdManager* ads = h.MakeAdManager();
    h.MakeAnalyticManager();
    h.RunTo(2);
    h.levelEvents.InvokeOnLevelStarted();
    // The rewarded advertisement asked for in frame 2 arrives 30 frames later, so it can be shown
    // in this very frame.
    h.RunTo(32);
    ads->ShowRewardedAd(
        [] { GameAnalyticManager::SendRewardedAdEvent(GameAnalyticManager::RollbackPowerUp); },
        nullptr);
    // 300 frames after the showing the reward and the close arrive together, and the next load
    // starts at once.
    h.RunTo(332);
    Haptics::PlayPreset(HapticPreset::SoftImpact);
    Haptics::SetHapticsActive(false);
    Haptics::PlayPreset(HapticPreset::Success);  // handed over while off: traced all the same

    auto lines = Lines(trace.Text());
    // The rewarded advertisement as the main thread sees it, with its own log lines after. Its
    // first load goes before consent is known, so it may not be personalised; by the reload
    // the simulated user has accepted.
    const std::vector<std::string> rewarded = {
        "2 ad format=rewarded what=load personalized=false",
        "32 ad format=rewarded what=loaded",
        "32 ad format=rewarded what=show",
        "332 ad format=rewarded what=reward",
        "332 ad format=rewarded what=closed",
        "332 ad format=rewarded what=load personalized=true",
    };
    // Other formats, such as the banner, leave lines of the same kind.
    std::vector<std::string> ad;
    for (auto& s : Summary(lines, {"ad"}))
        if (s.find("format=rewarded") != std::string::npos) ad.push_back(s);
    EXPECT_EQ(ad, rewarded);
    // Both kinds are taken in one pass, so places in this list can be compared across them.
    auto all = Summary(lines, {"ad", "log"});
    // A line that is absent gives all.size(), which fails both checks below that use it.
    auto at = [&](const std::string& s) {
        return std::find(all.begin(), all.end(), s) - all.begin();
    };
    EXPECT_LT(at("32 ad format=rewarded what=loaded"),
              std::find_if(all.begin(), all.end(), [](auto& s) {
                  return s.find("Rewarded ad loaded with response") != std::string::npos;
              }) - all.begin());
    EXPECT_NE(at("32 ad format=banner what=loaded"), static_cast<long>(all.size()));

    // Six frames pass until the update answers, six more until the form is shown, and sixty until
    // the user accepts; the new status follows in the frame of the answer.
    const std::vector<std::string> consent = {
        "1 consent what=request status=unknown",
        "7 consent what=status status=required",
        "13 consent what=form_shown status=required",
        "73 consent what=answer status=obtained answer=accept",
        "73 consent what=status status=obtained",
    };
    EXPECT_EQ(Summary(lines, {"consent"}), consent);

    // The level is 0 because nothing is stored yet. The second line is sent by the reward
    // callback, so it has the frame of the reward.
    const std::vector<std::string> analytics = {
        "2 analytics type=progression status=start p1=Level p2=0",
        "332 analytics type=ad action=reward_received adType=rewarded_video "
        "network=rollback_powerup placement=PowerUp",
    };
    EXPECT_EQ(Summary(lines, {"analytics"}), analytics);

    const std::vector<std::string> haptic = {"332 haptic preset=SoftImpact on=true",
                                             "332 haptic preset=Success on=false"};
    EXPECT_EQ(Summary(lines, {"haptic"}), haptic);
}
