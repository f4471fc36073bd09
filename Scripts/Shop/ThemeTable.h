#pragma once
// The theme shop's items, written once: the nut sets and the boards a player buys with coins.
// Every reader is made from this table: the shop's cards (ThemeShopController), the looks
// loaded for them (GameAssets), what is stored of them (ThemeShop), the runner's buttons and
// snapshot, and the list in the README, which tests/Shop/ThemeTableTest.cpp holds to it.
//
// A line: THEME(Id, Kind, "key", "Name", "a few words on its look", price, "look file")
//   Kind    NutSet (the six nut colours: material and colour, each keeping its symbol) or Board
//           (the plate, the screws' metal and the backdrop)
//   key     how scripts, the trace and analytics name it
//   price   in coins; the first of each kind is today's look, free and owned from the start
//   look    under Assets/: a nut set's materials (NutMaterialSo) or a board's look (BoardLookSo)
// What a player bought and chose is stored by each item's place among its kind, so a new item
// goes after the last of its kind and none is ever removed or moved.

#include <cstddef>
#include <string_view>

// clang-format off
#define TL_THEMES(THEME) \
    THEME(Classic, NutSet, "classic", "Classic", "Bright plastic", 0, "Materials/NutMaterialSo.json") \
    THEME(Candy, NutSet, "candy", "Candy", "Glossy sweets", 4000, "Themes/Nuts/candy.json") \
    THEME(Anodized, NutSet, "anodized", "Anodized", "Coloured metal", 10000, "Themes/Nuts/anodized.json") \
    THEME(Neon, NutSet, "neon", "Neon", "Vivid and shiny", 25000, "Themes/Nuts/neon.json") \
    THEME(Slate, Board, "slate", "Slate", "Night blue", 0, "Themes/Boards/slate.json") \
    THEME(Walnut, Board, "walnut", "Walnut", "Warm wood", 6000, "Themes/Boards/walnut.json") \
    THEME(Felt, Board, "felt", "Felt", "Card-table green", 15000, "Themes/Boards/felt.json") \
    THEME(Marble, Board, "marble", "Marble", "White stone, dusk sky", 40000, "Themes/Boards/marble.json")
// clang-format on

enum class ThemeKind { NutSet, Board };

// The items by the names code gives them, in the table's order.
enum class ThemeId {
#define TL_THEME_ID(id, kind, key, name, about, price, look) id,
    TL_THEMES(TL_THEME_ID)
#undef TL_THEME_ID
};

struct ThemeEntry {
    ThemeId id;
    ThemeKind kind;
    std::string_view key;
    std::string_view name;
    std::string_view about;
    int price;
    std::string_view look;
    int number;  // its place among the items of its kind, from 0: what the store keeps
};

namespace theme_detail {
inline constexpr ThemeKind Kinds[] = {
#define TL_THEME_KIND(id, kind, key, name, about, price, look) ThemeKind::kind,
    TL_THEMES(TL_THEME_KIND)
#undef TL_THEME_KIND
};
// An item's place among its kind: how many of its kind come before it.
constexpr int NumberOf(ThemeId id) {
    const auto at = static_cast<size_t>(id);
    int n = 0;
    for (size_t i = 0; i < at; ++i) n += Kinds[i] == Kinds[at];
    return n;
}
}  // namespace theme_detail

class ThemeTable {
public:
    static constexpr ThemeEntry Themes[] = {
#define TL_THEME_ENTRY(id, kind, key, name, about, price, look) \
    {ThemeId::id, ThemeKind::kind, key,  name,                  \
     about,       price,           look, theme_detail::NumberOf(ThemeId::id)},
        TL_THEMES(TL_THEME_ENTRY)
#undef TL_THEME_ENTRY
    };
    static constexpr size_t Count = std::size(Themes);

    static constexpr const ThemeEntry& Get(ThemeId id) {
        return Themes[static_cast<size_t>(id)];
    }
    // How many items of a kind there are.
    static constexpr int CountOf(ThemeKind kind) {
        int n = 0;
        for (const ThemeEntry& t : Themes) n += t.kind == kind;
        return n;
    }
    // The item of a kind at a place among its kind; today's look (place 0) for a place there
    // is none at.
    static constexpr const ThemeEntry& At(ThemeKind kind, int number) {
        const ThemeEntry* first = nullptr;
        for (const ThemeEntry& t : Themes) {
            if (t.kind != kind) continue;
            if (!first) first = &t;
            if (t.number == number) return t;
        }
        return *first;
    }
    // Whether each kind's prices rise down the table, from a free first item.
    static constexpr bool PricesRise() {
        int last[2] = {-1, -1};
        for (const ThemeEntry& t : Themes) {
            int& before = last[static_cast<int>(t.kind)];
            if (before < 0 ? t.price != 0 : t.price <= before) return false;
            before = t.price;
        }
        return true;
    }
    static constexpr std::string_view KindName(ThemeKind kind) {
        return kind == ThemeKind::NutSet ? "NutSet" : "Board";
    }
};

static_assert(ThemeTable::PricesRise(),
              "the first item of each kind is today's look, free; then the prices rise");
