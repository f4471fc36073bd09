// The runner's table is the one list of what scripts press and see: docs/runner.md lists
// exactly its lines, and every line finds its part in the level scene as the program plays it.
#include <fstream>
#include <iterator>
#include <span>

#include "Runner/RunnerTable.h"
#include "tests/Runner/RunnerProgram.h"

namespace {
// The page with the block after "<!-- runner-table: name -->" made from entries; false when
// the page has no such block.
bool WriteBlock(std::string& page, std::string_view name, std::string_view heading,
                std::span<const RunnerTableEntry> entries) {
    // The marker takes in its own line end, so the generated rows start on the line below it. A
    // page saved with CRLF line ends doesn't match and counts as having no block.
    const std::string open = "<!-- runner-table: " + std::string(name) + " -->\n";
    const std::string close = "<!-- /runner-table -->";
    const size_t start = page.find(open);
    if (start == std::string::npos) return false;
    // The closing marker carries no name, so the search starts at this block's opening; from the
    // top of the page it could find another block's end.
    const size_t end = page.find(close, start);
    if (end == std::string::npos) return false;
    std::string block = "| name | " + std::string(heading) + " |\n|---|---|\n";
    for (const RunnerTableEntry& e : entries)
        block += "| `" + std::string(e.name) + "` | " + std::string(e.what) + " |\n";
    // Only the text between the markers goes, and both markers stay. With the 30-character
    // "panels" marker at 100 and the closing one at 400, the 270 characters from 130 are replaced.
    page.replace(start + open.size(), end - start - open.size(), block);
    return true;
}

// Makes both blocks again in a copy of the page and compares the whole copy with the original, so
// a changed name, description, order or row spacing fails alike.
TEST(RunnerTable, TheRunnersPageListsExactlyTheTablesButtonsAndPanels) {
    const auto path = std::filesystem::path(THREADLOCK_SOURCE_DIR) / "docs" / "runner.md";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " can't be read";
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string made = page;
    ASSERT_TRUE(WriteBlock(made, "buttons", "a press", RunnerTable::Buttons))
        << path << " has no \"<!-- runner-table: buttons -->\" block";
    ASSERT_TRUE(WriteBlock(made, "panels", "the panel", RunnerTable::Panels))
        << path << " has no \"<!-- runner-table: panels -->\" block";
    // WriteBlock leaves the text outside the blocks alone, so a difference lies in a list. The
    // corrected page goes to the working directory, and the source tree is not written to.
    if (made != page) {
        const auto corrected = std::filesystem::current_path() / "runner.md";
        std::ofstream(corrected, std::ios::binary | std::ios::trunc) << made;
        ADD_FAILURE() << path << " lists other buttons or panels than Runner/RunnerTable.h; the "
                      << "page with the table's lists is " << corrected << ": copy it over";
    }
}

using RunnerTableInTheScene = RunnerProgramTest;

TEST_F(RunnerTableInTheScene, EveryLineFindsItsPartInTheLevelScene) {
    const auto script = WriteScript("script.jsonl", "{\"t\":2,\"snapshot\":true}\n");
    const auto trace = dir / "trace.jsonl";
    const Result r = Run({"--data-dir", (dir / "data").string(), "--script", script.string(),
                          "--trace", trace.string(), "--seconds", "2.1"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> expected;
    // Panels go before buttons because the snapshot's keys are compared in order, not as a set.
    for (const RunnerTableEntry& e : RunnerTable::Panels) expected.emplace_back(e.name);
    for (const RunnerTableEntry& e : RunnerTable::Buttons) expected.emplace_back(e.name);
    for (const auto& line : TraceLines(trace)) {
        if (line["kind"] != "snapshot") continue;
        std::vector<std::string> keys;
        for (const auto& [key, part] : line["ui"].items()) {
            keys.push_back(key);
            EXPECT_FALSE(part.is_null()) << key << " is not in the level scene";
        }
        EXPECT_EQ(keys, expected);
        // The first snapshot settles the test; the loop runs out only when the trace has none,
        // which is the failure below.
        return;
    }
    FAIL() << "no snapshot in the trace";
}
}  // namespace
