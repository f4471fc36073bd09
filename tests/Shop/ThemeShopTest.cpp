// What the shop stores: purchases, choices, and how a store it did not write reads.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scenes/GameAssets.h"
#include "Scripts/Shop/ThemeShop.h"
#include "Scripts/UI/MoneyCounterController.h"

namespace {
// Every write the store hears, as "key=value".
struct Writes {
    // Kept in the order heard, so comparing the whole list catches an extra or misplaced write as
    // well as a missing one.
    std::vector<std::string> heard;
    Writes() {
        // The listener holds this object's address, so it must be taken off again before heard is
        // gone.
        PlayerPrefs::Store().SetWriteListener([this](std::string_view key, StoreValue v) {
            std::ostringstream s;
            s << key << "=";
            // Index 0 is the whole number and index 1 the float. A stream prints 6500.0f as plain
            // 6500, which is why the expected writes below read "Money=6500" with no decimals.
            if (v.index() == 0)
                s << std::get<0>(v);
            else
                s << std::get<1>(v);
            heard.push_back(s.str());
        });
    }
    // Each test declares its Writes after its Engine, so this runs first, while that Engine is
    // still there.
    ~Writes() { PlayerPrefs::Store().SetWriteListener(nullptr); }
};

// The keys come in the table's order, not in the order of buying: the expected lists name nut sets
// first and boards after them.
std::vector<std::string> Owned() {
    std::vector<std::string> keys;
    for (const ThemeEntry& t : ThemeTable::Themes)
        if (ThemeShop::IsOwned(t.id)) keys.emplace_back(t.key);
    return keys;
}
}  // namespace

// Classic and slate count as owned although no purchase is stored. Candy costs 4000, as the cases
// of the next test show, and a store without a balance can't cover that.
TEST(ThemeShop, AFreshStoreIsTodaysLookWithNothingBought) {
    Engine engine;
    EXPECT_EQ(ThemeShop::Chosen(ThemeKind::NutSet).id, ThemeId::Classic);
    EXPECT_EQ(ThemeShop::Chosen(ThemeKind::Board).id, ThemeId::Slate);
    EXPECT_EQ(Owned(), (std::vector<std::string>{"classic", "slate"}));
    EXPECT_FALSE(ThemeShop::CanAfford(ThemeId::Candy));
}

// The balance, and what was bought before, decide; a purchase is one write of the three keys
// and nothing else is written unless it buys.
TEST(ThemeShop, ABuyTakesThePriceAndPutsTheItemOnOrWritesNothing) {
    // Any comparison with NaN is false, so a shop that only asked whether the balance is below the
    // price would sell to it. The last case holds the shop to refusing.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float money;
        // A bit mask in which bit n stands for nut set number n: 2 is candy alone, and 1 << 20 is
        // an item this table doesn't know. Buying neon, number 3, adds 8 to that and gives
        // 1048584. Classic's bit 0 is never needed.
        int nutSetsOwned;
        ThemeId item;
        ThemeShop::BuyResult result;
        // The exact writes in order: the balance left, the new mask, then the number of the item
        // put on. Empty when the purchase is refused.
        std::vector<std::string> writes;
        std::vector<std::string> owned;
        const char* nutSet;
        const char* board;
    } cases[] = {
        {"a coin short",
         3999,
         0,
         ThemeId::Candy,
         ThemeShop::BuyResult::TooFewCoins,
         {},
         {"classic", "slate"},
         "classic",
         "slate"},
        {"the exact price",
         4000,
         0,
         ThemeId::Candy,
         ThemeShop::BuyResult::Bought,
         {"Money=0", "NutSetsOwned=2", "NutSet=1"},
         {"classic", "candy", "slate"},
         "candy",
         "slate"},
        {"a board leaves the nut set as it is",
         12500,
         2,
         ThemeId::Walnut,
         ThemeShop::BuyResult::Bought,
         {"Money=6500", "BoardsOwned=2", "Board=1"},
         {"classic", "candy", "slate", "walnut"},
         "classic",
         "walnut"},
        {"bought before",
         50000,
         2,
         ThemeId::Candy,
         ThemeShop::BuyResult::AlreadyOwned,
         {},
         {"classic", "candy", "slate"},
         "classic",
         "slate"},
        {"today's look",
         50000,
         0,
         ThemeId::Slate,
         ThemeShop::BuyResult::AlreadyOwned,
         {},
         {"classic", "slate"},
         "classic",
         "slate"},
        // A later version's items stay bought.
        {"unknown items are kept",
         30000,
         1 << 20,
         ThemeId::Neon,
         ThemeShop::BuyResult::Bought,
         {"Money=5000", "NutSetsOwned=1048584", "NutSet=3"},
         {"classic", "neon", "slate"},
         "neon",
         "slate"},
        {"a balance that is not a number",
         nan,
         0,
         ThemeId::Candy,
         ThemeShop::BuyResult::TooFewCoins,
         {},
         {"classic", "slate"},
         "classic",
         "slate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases rely on starting from an empty store: "a coin short" sets no mask and still
        // expects only classic and slate to be owned.
        Engine engine;
        PlayerPrefs::SetFloat("Money", c.money);
        // Zero leaves the key out altogether, so those cases also cover a player who never bought
        // a nut set.
        if (c.nutSetsOwned) PlayerPrefs::SetInt("NutSetsOwned", c.nutSetsOwned);
        // Listening starts after the setup above, so heard holds only what Buy writes.
        Writes writes;
        EXPECT_EQ(ThemeShop::Buy(c.item), c.result);
        EXPECT_EQ(writes.heard, c.writes);
        EXPECT_EQ(Owned(), c.owned);
        EXPECT_EQ(ThemeShop::Chosen(ThemeKind::NutSet).key, c.nutSet);
        EXPECT_EQ(ThemeShop::Chosen(ThemeKind::Board).key, c.board);
    }
}

// Choosing writes the item's number alone; the mask of owned items is not written again. A refused
// choice writes nothing, so the look worn before stays.
TEST(ThemeShop, OnlyWhatWasBoughtCanBePutOn) {
    Engine engine;
    PlayerPrefs::SetInt("BoardsOwned", 0b1010);  // walnut and marble
    Writes writes;
    EXPECT_FALSE(ThemeShop::Choose(ThemeId::Felt));
    EXPECT_TRUE(writes.heard.empty());
    EXPECT_TRUE(ThemeShop::Choose(ThemeId::Marble));
    EXPECT_EQ(ThemeShop::Chosen(ThemeKind::Board).id, ThemeId::Marble);
    EXPECT_TRUE(ThemeShop::Choose(ThemeId::Slate));  // today's look, always owned
    EXPECT_EQ(writes.heard, (std::vector<std::string>{"Board=3", "Board=0"}));
}

// A choice the shop could not have written reads as today's look and says which key is wrong.
TEST(ThemeShop, AStoredChoiceThatNamesNothingOrWasNeverBoughtReadsAsTodaysLook) {
    struct Case {
        // The nut set's number, which is also its bit in owned: 2 counts as bought when the mask
        // holds 1 << 2, or 0b100.
        int stored;
        int owned;
        ThemeId reads;
        const char* error;  // nullptr: none
    } cases[] = {
        {2, 0b100, ThemeId::Anodized, nullptr},
        {0, 0, ThemeId::Classic, nullptr},
        {2, 0, ThemeId::Classic,
         "Stored NutSet is anodized, which was never bought; today's look is used"},
        {4, 0xff, ThemeId::Classic,
         "Stored NutSet names no nut set of the shop; today's look is used"},
        {-1, 0xff, ThemeId::Classic,
         "Stored NutSet names no nut set of the shop; today's look is used"},
    };
    // In the cases with 4 and -1 the mask 0xff has the bits of every real nut set, so the refusal
    // comes from the number lying outside the table and not from a missing purchase.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Engine engine;
        PlayerPrefs::SetInt("NutSet", c.stored);
        PlayerPrefs::SetInt("NutSetsOwned", c.owned);
        // Made after the two writes, so the lines it holds come from Chosen.
        LogRecorder log;
        EXPECT_EQ(ThemeShop::Chosen(ThemeKind::NutSet).id, c.reads);
        if (c.error)
            EXPECT_TRUE(log.HasError(c.error)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        else
            EXPECT_TRUE(log.Lines().empty());
    }
    // One is walnut's number, but as a float it is no choice at all. Walnut was not bought either,
    // yet the error says that the key names no board, so the stored type is judged before
    // ownership.
    Engine engine;
    PlayerPrefs::SetFloat("Board", 1.0f);  // not a whole number
    LogRecorder log;
    EXPECT_EQ(ThemeShop::Chosen(ThemeKind::Board).id, ThemeId::Slate);
    EXPECT_TRUE(log.HasError("Stored Board names no board of the shop; today's look is used"));
}

// The table is what the README lists, each item with its look on disk, and its keys are names
// a script can use.
TEST(ThemeTable, EveryItemHasALookAndTheReadmeListsThemAll) {
    std::set<std::string_view> keys;
    for (const ThemeEntry& t : ThemeTable::Themes) {
        // The second member of insert's result is false when the key was there already, so two
        // items sharing a key fail here.
        EXPECT_TRUE(keys.insert(t.key).second) << t.key;
        EXPECT_EQ(t.key.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    }
    std::string error;
    auto assets = GameAssets::Load(THREADLOCK_SOURCE_DIR "/Assets", "", error);
    ASSERT_TRUE(assets) << error;
    // Entries are looked up by number within their kind, so a look missing on disk or one too many
    // shows as a difference in these counts.
    EXPECT_EQ(static_cast<int>(assets->nutSets.size()), ThemeTable::CountOf(ThemeKind::NutSet));
    EXPECT_EQ(static_cast<int>(assets->boardLooks.size()), ThemeTable::CountOf(ThemeKind::Board));

    // Builds the README's block exactly as it must stand there, spaces included. A change to an
    // item's name, text, kind or price therefore needs the same change in the README; the failure
    // message prints the whole block to copy.
    std::string table = "<!-- themes -->\n| look | kind | price |\n|---|---|---|\n";
    for (const ThemeEntry& t : ThemeTable::Themes)
        table += "| " + std::string(t.name) + ": " + std::string(t.about) + " | " +
                 (t.kind == ThemeKind::NutSet ? "nut set" : "board") + " | " +
                 (t.price == 0 ? std::string("free: today's look")
                               : MoneyCounterController::GetAmountText(t.price) + " coins") +
                 " |\n";
    // The closing mark is part of the text searched for, so a leftover row after the last item
    // also breaks the match.
    table += "<!-- /themes -->";
    // If the README can't be opened the text stays empty and the search below fails.
    std::ifstream in(THREADLOCK_SOURCE_DIR "/README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    EXPECT_NE(readme.str().find(table), std::string::npos) << "README.md should hold:\n" << table;
}
