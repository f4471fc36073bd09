// Files that are not files: a FIFO, a link to a device, a file far too large in the place of
// one the game reads. Each is refused with an error line naming the file, the game never waits
// on it nor reads it without end, and it plays on as with a bad file.
#include <sys/stat.h>

#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

struct OddFile {
    const char* name;
    const char* file;  // in the data folder, or "pack/..." in a copy of the shipped pack
    // Puts the odd thing at the path.
    std::function<void(const fs::path&)> make;
    const char* problem;  // what the error line says
};

void MakeFifo(const fs::path& p) {
    fs::remove(p);
    fs::create_directories(p.parent_path());
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
}
void LinkToZero(const fs::path& p) {
    fs::remove(p);
    fs::create_directories(p.parent_path());
    fs::create_symlink("/dev/zero", p);
}
// A level record padded past the size any level has.
void Oversized(const fs::path& p) {
    WriteFile(p, ReadFile(p) + std::string((16u << 20) + 1, ' '));
}

const OddFile OddFiles[] = {
    {"StoreIsAFifo", "store.dat", MakeFifo, "is damaged: can't be read: it is not a regular file"},
    {"AnalyticsIsAFifo", "analytics.jsonl", MakeFifo,
     "can't be written (it is not a regular file)"},
    {"ConsentIsAFifo", "consent.json", MakeFifo,
     "can't be read: it is not a regular file; consent is asked again"},
    {"LevelIsAFifo", "pack/Main/Level_001.json", MakeFifo,
     "can't be read: it is not a regular file"},
    {"LevelLinksToDevZero", "pack/Main/Level_001.json", LinkToZero,
     "can't be read: it is not a regular file"},
    {"LevelTooLarge", "pack/Main/Level_001.json", Oversized,
     "can't be read: it is larger than the limit of 16777216 bytes"},
};

void PrintTo(const OddFile& c, std::ostream* os) {
    *os << c.name;
}

class FileKindFault : public FaultRun, public ::testing::WithParamInterface<OddFile> {};

TEST_P(FileKindFault, IsRefusedByNameAndTheGamePlaysOn) {
    const OddFile& c = GetParam();
    const fs::path pack = CopyShippedPack();
    const std::string_view rel(c.file);
    const fs::path file = rel.starts_with("pack/") ? pack / rel.substr(5) : data / rel;
    fs::create_directories(data);
    c.make(file);

    const fs::path trace = dir / "trace.jsonl";
    const Result r = Run({"--data-dir", data.string(), "--levels", pack.string(), "--autoplay", "2",
                          "--trace", trace.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("autoplay: 2 of 2 levels played"), std::string::npos) << r.out;
    EXPECT_TRUE(HasErrorWith(ReadTrace(trace), {file.string(), c.problem})) << r.err;
    // Progress is saved as usual.
    std::string why;
    const auto stored = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(stored) << why;
    EXPECT_EQ(StoredLevel(*stored), AddedByEvents(ReadTrace(trace)).levels);
}

INSTANTIATE_TEST_SUITE_P(Odd, FileKindFault, ::testing::ValuesIn(OddFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faults
