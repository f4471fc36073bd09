/*
 * Runs the consent flow frame by frame under scripted answers and failures, and compares what the
 * simulated service reported with the expected sequence. A test builds a ServicesHarness, adds a
 * ConsentLines where it needs that sequence, sets the service's configuration, and makes the
 * AdManager before it runs the frames. The test of the stored answer builds several harnesses one
 * after another over one folder, so that a later run has to start from the file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/Managers/ServicesHarness.h"

// The consent flow of AdManager against the simulated consent service. With the defaults the
// update answers in frame 7, the form loads in frame 13 and the simulated user answers one
// second after it appears, in frame 73.

namespace {
// The listener captures nothing and finds the current recorder through this pointer, so one
// ConsentLines records at a time: a second would take the lines over.
std::vector<std::string>* g_consentLines = nullptr;

// Records the consent flow as "what:status" or "what:status:answer".
struct ConsentLines {
    std::vector<std::string> lines;
    ConsentLines() {
        g_consentLines = &lines;
        SimulatedConsent::SetListener(
            [](std::string_view what, ConsentStatus status, std::string_view answer) {
                std::string line = std::string(what) + ":" + std::string(ConsentStatusName(status));
                if (!answer.empty()) line += ":" + std::string(answer);
                g_consentLines->push_back(line);
            });
    }
    ~ConsentLines() { g_consentLines = nullptr; }
    std::string Joined() const {
        std::string out;
        for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
    // Counts lines equal to the whole text, so "answer:obtained" would not match
    // "answer:obtained:accept".
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

// Gives an empty string when the file cannot be opened.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST(Consent, EveryBranchOfTheFlow) {
    struct Case {
        const char* name;
        // An empty function leaves the service's defaults, under which the user accepts.
        std::function<void(SimulatedConsentConfig&)> configure;
        const char* geography;
        const char* lines;
        const char* error;  // the error line, or empty
    };
    const Case cases[] = {
        {"accept", nullptr, "eea",
         "request:unknown status:required form_shown:required answer:obtained:accept "
         "status:obtained",
         ""},
        {"decline", [](auto& c) { c.formAnswer = ConsentAnswer::Decline; }, "eea",
         "request:unknown status:required form_shown:required answer:obtained:decline "
         "status:obtained",
         ""},
        {"outside the EEA the form is loaded but not shown", nullptr, "not_eea",
         "request:unknown status:not_required", ""},
        {"no form available", [](auto& c) { c.formAvailable = false; }, "eea",
         "request:unknown status:required", ""},
        {"update fails",
         [](auto& c) {
             // A failed update reports no status at all, so the sequence ends at the request.
             c.updateError = FormError{2, "update failed"};
         },
         "eea", "request:unknown", "Error 2: update failed"},
        {"form load fails",
         [](auto& c) {
             // The status is already known to be required when the load fails, so the sequence
             // gets one step further than after a failed update.
             c.loadError = FormError{3, "load failed"};
         },
         "eea", "request:unknown status:required", "Error 3: load failed"},
        {"form show fails, and is not tried again",
         [](auto& c) {
             // The form_shown line comes even though showing fails. A dismissed form is back six
             // frames later, so a single showing in 300 frames means there was no retry.
             c.showError = FormError{4, "show failed"};
         },
         "eea", "request:unknown status:required form_shown:required", "Error 4: show failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The temporary stream closes at the end of this statement, so the settings are written
        // out before the manager is made.
        std::ofstream(dir.path / "AdSettings.json")
            << "{\"debugGeography\":\"" << c.geography << "\"}";
        ServicesHarness h;
        ConsentLines consent;
        if (c.configure) c.configure(h.Consent().Config());
        h.MakeAdManager([&](AdManager& m) { m.settingsFile = dir.path / "AdSettings.json"; });
        h.RunTo(300);
        EXPECT_EQ(consent.Joined(), c.lines);
        int errors = 0;
        for (auto& l : h.log.Lines()) errors += l.level == LogLevel::Error;
        // An empty error text starts with the null character, which reads as false: no error line
        // is expected.
        EXPECT_EQ(errors, *c.error ? 1 : 0);
        if (*c.error) {
            EXPECT_TRUE(h.log.HasError(c.error));
        }
    }
}

TEST(Consent, AFormDismissedWithoutAnAnswerIsShownAgain) {
    ServicesHarness h;
    ConsentLines consent;
    h.Consent().SetFormAnswer(ConsentAnswer::Dismiss);
    h.MakeAdManager();
    // One round takes 66 frames: 60 until the dismissal and 6 until the form is back. 13 + 4 * 66
    // is 277, and a sixth showing would fall in frame 343.
    h.RunTo(300);  // shown in frames 13, 79, 145, 211 and 277
    EXPECT_EQ(consent.Count("form_shown:required"), 5);
    EXPECT_EQ(h.Consent().GetConsentStatus(), ConsentStatus::Required);
}

TEST(Consent, TheAnswerIsKeptInTheDataFolderAndAskedAgainWhenTheFileIsBad) {
    TempDir dir;
    const auto file = dir.path / std::string(Services::ConsentFileName);
    {
        // This harness ends with the block, so the next one has to take the answer from the file.
        ServicesHarness h({.dataDir = dir.path});
        h.Consent().SetFormAnswer(ConsentAnswer::Decline);
        h.MakeAdManager();
        h.RunTo(100);
    }
    EXPECT_EQ(ReadFile(file), "{\"answer\":\"decline\"}\n");
    {
        ServicesHarness h({.dataDir = dir.path});
        ConsentLines consent;
        h.MakeAdManager();
        h.RunTo(100);
        EXPECT_EQ(consent.Joined(), "request:unknown status:obtained");
        EXPECT_EQ(h.Consent().StoredAnswer(), ConsentAnswer::Decline);
    }
    const std::pair<const char*, std::string> bad[] = {
        {"{\"answer\":\"maybe\"}",
         file.string() +
             ": answer: \"maybe\" is not one of accept, decline; consent is asked again"},
        {"{}", file.string() + ": answer: missing; consent is asked again"},
        {"{\"answ", file.string() + ": not a JSON object; consent is asked again"},
    };
    for (auto& [text, error] : bad) {
        // Replaces the good answer the round before left; the stream is closed before the harness
        // is built.
        std::ofstream(file) << text;
        ServicesHarness h({.dataDir = dir.path});
        ConsentLines consent;
        h.MakeAdManager();
        h.RunTo(100);
        EXPECT_TRUE(h.log.HasError(error));
        EXPECT_EQ(consent.Count("form_shown:required"), 1);
        EXPECT_EQ(ReadFile(file), "{\"answer\":\"accept\"}\n");  // answered again, and kept
    }
}

TEST(Consent, OnTheDesktopTheFormWaitsForItsButtons) {
    SimulatedServicesConfig desktop;
    // Turns off the simulated answer after one second, so the form is still up in frame 600.
    desktop.waitForUser = true;
    ServicesHarness h(desktop);
    h.MakeAdManager();
    h.RunTo(600);
    EXPECT_TRUE(h.Consent().IsFormShowing());
    h.Consent().Decline();
    h.RunTo(601);
    EXPECT_FALSE(h.Consent().IsFormShowing());
    EXPECT_EQ(h.Consent().GetConsentStatus(), ConsentStatus::Obtained);
    h.RunTo(700);
    EXPECT_FALSE(h.Consent().IsFormShowing());  // consent is obtained: not shown again
}
