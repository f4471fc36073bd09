#pragma once
// What the player bought in the theme shop and which look of each kind they chose, kept in
// the store beside the level and the money (PlayerPrefsManager). Every call reads or writes
// the store at once; there is no state here.
//
// Stored, per kind (ThemeTable), by each item's place among its kind:
//   "NutSetsOwned", "BoardsOwned"   a bit for each item bought (bit n: the item at place n)
//   "NutSet", "Board"               the place of the item chosen
// A store without them reads as today's look with nothing bought. Today's look (place 0) is
// always owned. Bits of items this build does not know (a later version's) are kept as they
// are. A choice that names no item, or one not owned, reads as today's look, with an error
// line naming the key.
//
// A purchase stores the lower balance, the item among the owned and the item as chosen in one
// store write (StoreBatch): whatever stops the game, and whenever, the store holds the coins and
// not the item, or the item and not the coins.

#include <string_view>

#include "Scripts/Shop/ThemeTable.h"

class ThemeShop {
public:
    static constexpr std::string_view NutSetsOwnedKey = "NutSetsOwned";
    static constexpr std::string_view BoardsOwnedKey = "BoardsOwned";
    static constexpr std::string_view NutSetKey = "NutSet";
    static constexpr std::string_view BoardKey = "Board";

    static std::string_view OwnedKey(ThemeKind kind);
    static std::string_view ChosenKey(ThemeKind kind);

    static bool IsOwned(ThemeId id);
    // The item of a kind the player chose; today's look unless they chose another they own.
    static const ThemeEntry& Chosen(ThemeKind kind);
    static bool IsChosen(ThemeId id) { return Chosen(ThemeTable::Get(id).kind).id == id; }
    // Whether the balance pays for it.
    static bool CanAfford(ThemeId id);

    enum class BuyResult { Bought, AlreadyOwned, TooFewCoins };
    // Buys an item not owned yet and puts it on: one store write. Nothing is written unless
    // it is Bought.
    static BuyResult Buy(ThemeId id);
    // Puts on an item owned; false, and nothing written, for one not owned.
    static bool Choose(ThemeId id);
};
