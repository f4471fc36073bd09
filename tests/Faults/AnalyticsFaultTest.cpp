// An analytics file that cannot be written: one error line, and the game goes on to a clean end.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

class AnalyticsFault : public FaultRun {};

TEST_F(AnalyticsFault, UnwritableFileGetsOneErrorLineAndTheGameGoesOn) {
    const fs::path file = data / "analytics.jsonl";
    fs::create_directories(file);
    const fs::path trace = dir / "trace.jsonl";
    const Result r =
        Run({"--data-dir", data.string(), "--autoplay", "2", "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("autoplay: 2 of 2 levels played"), std::string::npos) << r.out;

    const std::vector<json> lines = ReadTrace(trace);
    int reports = 0, events = 0;
    for (const std::string& text : ErrorLines(lines))
        reports +=
            text.find("Analytics file " + file.string() + " can't be written") != std::string::npos;
    for (const json& l : lines) events += l["kind"] == "analytics";
    // The failed events go again with every later batch; the failure is told once.
    EXPECT_EQ(reports, 1) << r.err;
    EXPECT_GE(events, 4);  // two starts and two ends, all handed over
    EXPECT_TRUE(fs::is_directory(file));

    // Progress is saved as usual.
    std::string why;
    const auto stored = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(stored) << why;
    EXPECT_EQ(StoredLevel(*stored), AddedByEvents(lines).levels);
}

}  // namespace
}  // namespace faults
