/*
 * Checks that material and animation data in JSON are accepted when well formed and refused with a
 * precise message when not. Files on disk go through Load, while texts written here go through
 * Parse together with the file name to report. Both return a result that tests false on failure
 * and leave the reason in the error string, so successful reads are asserted with that string as
 * the failure message.
 */
#include <gtest/gtest.h>

#include "Platform/Core/Log.h"
#include "Scripts/Data/NutAnimationSo.h"
#include "Scripts/Data/NutMaterialSo.h"
#include "Scripts/Data/NutSymbols.h"

#ifndef THREADLOCK_SOURCE_DIR
// Without a definition from the build, the asset paths start at the working directory, so the
// tests must then run from the source root.
#define THREADLOCK_SOURCE_DIR "."
#endif

TEST(NutMaterialSo, OutOfRangeLevelsFallBackToTheFirstWithAnErrorLine) {
    std::string error;
    auto so = NutMaterialSo::Load(
        std::string(THREADLOCK_SOURCE_DIR) + "/Assets/Materials/NutMaterialSo.json", error);
    ASSERT_TRUE(so) << error;
    ASSERT_EQ(so->nutMaterials.size(), 6u);
    LogRecorder log;
    EXPECT_EQ(so->GetMaterial(5)->name, "Green");
    EXPECT_TRUE(log.Lines().empty());
    // Six materials make 0 to 5 valid, so 6 is the first level past the end. Addresses are
    // compared because the fallback must be the list's own first entry, not an equal copy.
    for (int level : {6, -1, 100}) {
        EXPECT_EQ(so->GetMaterial(level), &so->nutMaterials[0]) << level;
    }
    EXPECT_EQ(log.Count("Nut material level is out of range!"), 3);
    EXPECT_TRUE(log.HasError("Nut material level is out of range!"));
}

// A pattern with a shape gets that shape's symbol shader, one each; 0, and the patterns past
// the shapes, none.
TEST(NutMaterialSo, PatternsPickTheSymbolShaders) {
    std::string error;
    auto so =
        NutMaterialSo::Parse(R"({"nutMaterials":[{"color":[1,0,0]},{"color":[1,0,0],"pattern":0},
        {"color":[1,0,0],"pattern":1},{"color":[1,0,0],"pattern":6},{"color":[1,0,0],"pattern":7},
        {"color":[1,0,0],"pattern":16}]})",
                             "inline", error);
    ASSERT_TRUE(so) << error;
    const auto& m = so->nutMaterials;
    EXPECT_EQ(m[0].shader, nullptr);
    EXPECT_EQ(m[1].shader, nullptr);
    EXPECT_EQ(m[2].shader, NutSymbols::ShaderFor(1));
    EXPECT_EQ(m[3].shader, NutSymbols::ShaderFor(6));
    // The comparisons with ShaderFor would also hold if both sides were null, so this check and
    // the next demand different shaders and a real one for pattern 6.
    EXPECT_NE(m[2].shader, m[3].shader);
    ASSERT_NE(m[3].shader, nullptr);
    EXPECT_EQ(m[4].shader, nullptr);
    EXPECT_EQ(m[5].shader, nullptr);
}

TEST(Assets, BadFilesNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* field;
    } materialCases[] = {
        {"[1,2]", "m.json: not a JSON object"},
        {"{}", "nutMaterials: missing"},
        {"{\"nutMaterials\":[]}", "nutMaterials: must hold"},
        {"{\"nutMaterials\":[{\"color\":[1,0]}]}", "nutMaterials[0].color"},
        {"{\"nutMaterials\":[{\"color\":[1,0,2]}]}", "nutMaterials[0].color[2]"},
        {"{\"nutMaterials\":[{\"color\":[1,0,0],\"pattern\":\"x\"}]}", "nutMaterials[0].pattern"},
    };
    for (auto c : materialCases) {
        // A fresh string for each case keeps an earlier message from satisfying the searches
        // below.
        std::string error;
        EXPECT_FALSE(NutMaterialSo::Parse(c.text, "m.json", error));
        EXPECT_NE(error.find("m.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
    std::string error;
    auto tuning = NutAnimationSo::Load(
        std::string(THREADLOCK_SOURCE_DIR) + "/Assets/Tuning/NutAnimationSo.json", error);
    ASSERT_TRUE(tuning) << error;
    EXPECT_GT(tuning->transferJumpDuration, 0.0f);
    EXPECT_FALSE(NutAnimationSo::Parse("{\"initPositionDurationPerNut\":0.1}", "a.json", error));
    EXPECT_NE(error.find("a.json: initPositionScaleDurationPerNut: missing"), std::string::npos)
        << error;
    // The second duration is missing here too, yet the message must report the first one's wrong
    // type.
    EXPECT_FALSE(NutAnimationSo::Parse("{\"initPositionDurationPerNut\":\"x\"}", "a.json", error));
    EXPECT_NE(error.find("a.json: initPositionDurationPerNut: expected a number, found a string"),
              std::string::npos)
        << error;
    EXPECT_FALSE(NutAnimationSo::Load("/nonexistent/a.json", error));
    EXPECT_NE(error.find("can't be read"), std::string::npos);
}
