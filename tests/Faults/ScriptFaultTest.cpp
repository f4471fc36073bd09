// Scripts the reader must refuse without falling over: status 2, a message naming the line and
// what is wrong, and the data folder as it was.
#include "tests/Faults/FaultRun.h"

namespace faults {
namespace {

struct BadScript {
    const char* name;
    std::string secondLine;
    const char* message;  // what follows "<script>:2: "
};

const BadScript BadScripts[] = {
    // Quoting a value this deep in the message once overflowed the stack.
    {"NestedTooDeep", std::string(100000, '[') + std::string(100000, ']'), "too deeply nested: "},
    {"DeepValueOfAnAction",
     R"({"t":1,"click":)" + std::string(50000, '[') + std::string(50000, ']') + "}",
     "too deeply nested: "},
    // Brackets and escaped quotes inside a string are text, not nesting.
    {"BracketsInAString", R"({"t":1,"click":"[[[[\"{{{{\\"})",
     R"(click: "[[[[\"{{{{\\" is not one of )"},
};

// Test names and failure messages show the case by its name.
void PrintTo(const BadScript& c, std::ostream* os) {
    *os << c.name;
}

class ScriptFault : public FaultRun, public ::testing::WithParamInterface<BadScript> {};

TEST_P(ScriptFault, IsRefusedWithItsLineAndNothingIsTouched) {
    const BadScript& c = GetParam();
    const std::string store = StoreFormat::Encode({{"Level", int32_t{2}}, {"Money", 40.0f}});
    WriteFile(data / "store.dat", store);
    const fs::path script = WriteScript(R"({"t":0,"snapshot":true})"
                                        "\n" +
                                        c.secondLine + "\n");
    const Result r = Run({"--data-dir", data.string(), "--script", script.string()});
    EXPECT_EQ(r.status, 2) << r.err.substr(0, 2000);
    EXPECT_NE(r.err.find(script.string() + ":2: " + c.message), std::string::npos)
        << r.err.substr(0, 2000);
    EXPECT_EQ(ReadFile(data / "store.dat"), store);
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(data))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"store.dat"});
}

INSTANTIATE_TEST_SUITE_P(Refused, ScriptFault, ::testing::ValuesIn(BadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

// A trace that stops taking writes part way (here a device that is always full): an error line
// when it happens, the game plays on and saves, and the run ends with status 2, not as a success.
TEST_F(FaultRun, TraceThatCannotBeWrittenFailsTheRunWithAnErrorLine) {
    const Result r = Run({"--data-dir", data.string(), "--autoplay", "1", "--trace", "/dev/full"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("Trace file /dev/full can't be written (No space left on device); the "
                         "trace stops here"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("autoplay: 1 of 1 levels played"), std::string::npos) << r.out;
    std::string why;
    const auto stored = DecodeStore(data / "store.dat", &why);
    ASSERT_TRUE(stored) << why;
    EXPECT_EQ(StoredLevel(*stored), 1);
}

}  // namespace
}  // namespace faults
