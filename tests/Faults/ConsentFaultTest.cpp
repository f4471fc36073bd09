// The consent answer kept in the data folder: a damaged one is reported and asked for again,
// a declined one is kept; advertisements go on either way and the game plays.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

int CountConsent(const std::vector<json>& trace, std::string_view what) {
    int n = 0;
    for (const json& l : trace) n += l["kind"] == "consent" && l["what"] == what;
    return n;
}

bool AdLoaded(const std::vector<json>& trace, std::string_view format) {
    for (const json& l : trace)
        if (l["kind"] == "ad" && l["format"] == format && l["what"] == "loaded") return true;
    return false;
}

struct DamagedConsent {
    const char* name;
    std::function<void(const fs::path& file)> damage;
    const char* problem;  // what the error line says is wrong
    bool answerKept;      // the new answer can be written over it
};

const DamagedConsent DamagedConsents[] = {
    {"CutShort", [](const fs::path& f) { WriteFile(f, R"({"answer": tru)"); },
     ": not a JSON object", true},
    {"UnknownAnswer", [](const fs::path& f) { WriteFile(f, R"({"answer":"maybe"})"); },
     ": answer: \"maybe\" is not one of accept, decline", true},
    {"FolderInItsPlace", [](const fs::path& f) { fs::create_directories(f); }, ": can't be read",
     false},
};

// Test names and failure messages show the case by its name.
void PrintTo(const DamagedConsent& c, std::ostream* os) {
    *os << c.name;
}

class ConsentFileFault : public FaultRun, public ::testing::WithParamInterface<DamagedConsent> {};

TEST_P(ConsentFileFault, IsReportedAskedAgainAndTheGamePlays) {
    const DamagedConsent& c = GetParam();
    const fs::path file = data / "consent.json";
    c.damage(file);
    const fs::path trace = dir / "trace.jsonl";
    const Result r =
        Run({"--data-dir", data.string(), "--autoplay", "1", "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("autoplay: 1 of 1 levels played"), std::string::npos) << r.out;
    const std::vector<json> lines = ReadTrace(trace);
    EXPECT_TRUE(HasErrorWith(lines, {file.string(), c.problem})) << r.err;
    EXPECT_NE(r.err.find(file.string()), std::string::npos) << r.err;
    // Counted as no answer: the form comes up and is answered; the ads never wait for it.
    EXPECT_EQ(CountConsent(lines, "form_shown"), 1);
    EXPECT_EQ(CountConsent(lines, "answer"), 1);
    EXPECT_TRUE(AdLoaded(lines, "banner") && AdLoaded(lines, "interstitial"));

    if (c.answerKept) {
        EXPECT_EQ(json::parse(ReadFile(file)), json::parse(R"({"answer":"accept"})"));
        const Result again =
            Run({"--data-dir", data.string(), "--autoplay", "1", "--trace", trace.string()});
        ASSERT_EQ(again.status, 0) << again.err;
        const std::vector<json> next = ReadTrace(trace);
        EXPECT_EQ(CountConsent(next, "form_shown"), 0);
        EXPECT_FALSE(HasErrorWith(next, {file.string()})) << again.err;
    } else {
        // Nothing in the data folder is removed to make room for the answer.
        EXPECT_TRUE(fs::is_directory(file));
        EXPECT_TRUE(
            HasErrorWith(lines, {file.string(), ": can't be written", "kept for this run only"}))
            << r.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Damaged, ConsentFileFault, ::testing::ValuesIn(DamagedConsents),
                         [](const auto& info) { return std::string(info.param.name); });

class ConsentFault : public FaultRun {};

TEST_F(ConsentFault, DeclinedConsentIsKeptAndAdvertisementsGoOn) {
    const fs::path trace = dir / "trace.jsonl";
    const std::string script = R"({"t":0,"consent":"decline"}
)" + WinLevel0(R"({"rewarded":"watch"})") +
                               R"({"t":9.5,"click":"LevelCompletedScreen.rewardedButton"}
{"t":30,"quit":true}
)";
    const Result r = Run({"--data-dir", data.string(), "--script", WriteScript(script).string(),
                          "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<json> lines = ReadTrace(trace);
    EXPECT_TRUE(ErrorLines(lines).empty()) << ErrorLines(lines).front();
    bool declined = false;
    for (const json& l : lines)
        declined = declined || (l["kind"] == "consent" && l.value("answer", "") == "decline");
    EXPECT_TRUE(declined);
    EXPECT_EQ(json::parse(ReadFile(data / "consent.json")), json::parse(R"({"answer":"decline"})"));
    // The banner stays and the rewarded advertisement plays: nothing waits on the answer.
    EXPECT_TRUE(AdLoaded(lines, "banner"));
    EXPECT_EQ(CountEvents(lines, "OnRewardedAdShowed"), 1);
    EXPECT_EQ(LevelsShown(lines), (std::vector<std::string>{"Level_000", "Level_001"}));

    // The next run does not ask again.
    const Result again =
        Run({"--data-dir", data.string(), "--seconds", "3", "--trace", trace.string()});
    ASSERT_EQ(again.status, 0) << again.err;
    const std::vector<json> next = ReadTrace(trace);
    EXPECT_EQ(CountConsent(next, "form_shown"), 0);
    EXPECT_GE(CountConsent(next, "status"), 1);
    for (const json& l : next) {
        if (l["kind"] == "consent" && l["what"] == "status") {
            EXPECT_EQ(l["status"], "obtained");
        }
    }
}

}  // namespace
}  // namespace faults
