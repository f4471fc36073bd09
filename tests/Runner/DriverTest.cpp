// Every mode of the program is set up one way and differs only in its driver: a screenshot
// run (the offscreen driver, a real renderer) writes the very trace a headless run of the same
// script and time does, and then its picture; a drawing run refuses a damaged font.
#include <filesystem>
#include <string>

#include "tests/Runner/RunnerProgram.h"

namespace {

constexpr const char* Script = R"({"t":1.5,"tap":{"x":540,"y":900}}
{"t":2.6,"tap":{"screw":0}}
{"t":3.0,"tap":{"screw":4}}
)";

class RunnerDrivers : public RunnerProgramTest {};

TEST_F(RunnerDrivers, AScreenshotRunIsTheHeadlessRunDrawnAtItsEnd) {
    const auto script = WriteScript("move.jsonl", Script);
    const Result headless = Run({"--data-dir", (dir / "a").string(), "--script", script.string(),
                                 "--seconds", "4", "--trace", (dir / "headless.jsonl").string()});
    ASSERT_EQ(headless.status, 0) << headless.err;

    // The GL driver's own allocations at exit are the system's, not the game's.
    const auto picture = dir / "shot.png";
    const Result shot =
        Run({"--data-dir", (dir / "b").string(), "--script", script.string(), "--seconds", "4",
             "--trace", (dir / "shot.jsonl").string(), "--screenshot", picture.string()},
            {}, "ASAN_OPTIONS=detect_leaks=0");
    if (shot.status != 0 && shot.err.find("--screenshot:") != std::string::npos)
        GTEST_SKIP() << "no GL ES context here: " << shot.err;
    ASSERT_EQ(shot.status, 0) << shot.err;

    EXPECT_EQ(ReadFile(dir / "shot.jsonl"), ReadFile(dir / "headless.jsonl"));
    EXPECT_EQ(ReadFile(picture).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// The shipped assets with their font's atlas changed by one byte: the picture is refused with
// the file's name and status 1, and nothing is written.
TEST_F(RunnerDrivers, ADamagedFontAtlasIsRefusedWithItsName) {
    const auto assets = dir / "Assets";
    std::filesystem::copy(THREADLOCK_SHIPPED_ASSETS, assets,
                          std::filesystem::copy_options::recursive);
    const auto atlas = assets / "Fonts" / "DejaVuSans-Bold.atlas";
    std::string bytes = ReadFile(atlas);
    ASSERT_FALSE(bytes.empty());
    bytes[bytes.size() / 3] ^= 0x01;
    std::ofstream(atlas, std::ios::binary | std::ios::trunc) << bytes;
    const auto picture = dir / "shot.png";
    const Result shot =
        Run({"--data-dir", (dir / "data").string(), "--screenshot", picture.string(), "--seconds",
             "0.5"},
            {}, "THREADLOCK_ASSETS=" + Quote(assets.string()) + " ASAN_OPTIONS=detect_leaks=0");
    if (shot.status != 0 && shot.err.find("--screenshot:") != std::string::npos &&
        shot.err.find(atlas.string()) == std::string::npos)
        GTEST_SKIP() << "no GL ES context here: " << shot.err;
    EXPECT_EQ(shot.status, 1) << shot.err;
    EXPECT_NE(
        shot.err.find("threadlock: --screenshot: " + atlas.string() + ": damaged: its CRC-32 is"),
        std::string::npos)
        << shot.err;
    EXPECT_FALSE(std::filesystem::exists(picture));
}

}  // namespace
