// The asset field reader: every problem in the one form "<file>: <field>: <problem>", and the
// edges of each number type (an unsigned JSON number past int32, a range below zero, a double
// too large for a float) refused rather than wrapped.
#include <gtest/gtest.h>

#include <limits>

#include "Platform/Core/AssetFields.h"

namespace {
using json = nlohmann::json;

TEST(AssetFields, NumbersAtTheirEdgesAreTakenOrRefusedInTheOneForm) {
    struct Case {
        const char* value;
        int32_t lo, hi;
        const char* problem;  // nullptr: taken
    };
    constexpr int32_t Min = std::numeric_limits<int32_t>::min(),
                      Max = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {"2147483647", Min, Max, nullptr},
        {"-2147483648", Min, Max, nullptr},
        {"2147483648", Min, Max, "2147483648 is not a 32-bit integer"},
        {"-2147483649", Min, Max, "-2147483649 is not a 32-bit integer"},
        {"18446744073709551615", Min, Max, "18446744073709551615 is not a 32-bit integer"},
        {"5", -10, -1, "5 is outside -10..-1"},
        {"-3", -10, -1, nullptr},
        {"0", 1, 16, "0 is outside 1..16"},
        {"1.5", Min, Max, "expected an integer, found a number with a fraction"},
        {"\"7\"", Min, Max, "expected an integer, found a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        AssetFields r("a.json");
        int32_t out = 99;
        const bool ok = r.Int32In(json::parse(c.value), "screws[2].id", c.lo, c.hi, out);
        EXPECT_EQ(ok, c.problem == nullptr);
        if (c.problem)
            EXPECT_EQ(r.Error(), std::string("a.json: screws[2].id: ") + c.problem);
        else
            EXPECT_EQ(out, json::parse(c.value).get<int32_t>());
    }
    AssetFields r("b.json");
    float f = 0;
    EXPECT_FALSE(r.Float(json::parse("1e39"), "scale", f));
    EXPECT_FALSE(r.FloatIn(json::parse("1.5"), "color[0]", 0, 1, f));
    EXPECT_FALSE(r.Required(json::parse("{}"), "duration", "duration"));
    const std::vector<std::string> expected = {
        "b.json: scale: 1e+39 is outside the range of a 32-bit float",
        "b.json: color[0]: 1.5 is outside 0..1", "b.json: duration: missing"};
    EXPECT_EQ(r.Problems(), expected);
    // A value from no file (a script's line) is named by its field alone.
    AssetFields script("");
    script.Fail("ads.rewarded", "expected one of watch, close_early");
    EXPECT_EQ(script.Error(), "ads.rewarded: expected one of watch, close_early");
}

// A closed set of names and a closed set of keys: every value or key outside is a problem that
// names its field and lists what would do; every unknown key of an object is found, not only
// the first.
TEST(AssetFields, OneOfAndOnlyKeysNameTheFieldAndListTheChoices) {
    enum class Answer { Accept, Decline };
    constexpr Answer answers[] = {Answer::Accept, Answer::Decline};
    auto name =
        +[](Answer a) -> std::string_view { return a == Answer::Accept ? "accept" : "decline"; };
    constexpr std::string_view keys[] = {"rewarded", "interstitial"};

    AssetFields r("a.json");
    Answer answer = Answer::Accept;
    EXPECT_TRUE(r.OneOf<Answer>(json("decline"), "consent", answers, name, answer));
    EXPECT_EQ(answer, Answer::Decline);
    EXPECT_FALSE(r.OneOf<Answer>(json("Accept"), "consent", answers, name, answer));
    EXPECT_FALSE(r.OneOf<Answer>(json(1), "consent", answers, name, answer));
    EXPECT_EQ(answer, Answer::Decline);  // a refused value leaves it
    EXPECT_TRUE(r.OnlyKeys(json::parse(R"({"rewarded":1})"), "ads", keys));
    EXPECT_FALSE(r.OnlyKeys(json::parse(R"({"banner":1,"rewarded":2,"watch":3})"), "ads", keys));
    EXPECT_FALSE(r.OnlyKeys(json::parse(R"({"bannerld":1,"":2})"), "", keys));
    EXPECT_FALSE(r.OnlyKeys(json::parse("[]"), "ads", keys));
    const std::vector<std::string> expected = {
        "a.json: consent: \"Accept\" is not one of accept, decline",
        "a.json: consent: expected a string (one of accept, decline), found a number",
        "a.json: ads.banner: unknown key (expected one of rewarded, interstitial)",
        "a.json: ads.watch: unknown key (expected one of rewarded, interstitial)",
        "a.json: \"\": unknown key (expected one of rewarded, interstitial)",
        "a.json: bannerld: unknown key (expected one of rewarded, interstitial)",
        "a.json: ads: expected an object, found a list"};
    EXPECT_EQ(r.Problems(), expected);
}
}  // namespace
