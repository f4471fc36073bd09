/*
 * Reads PlayerPrefs afresh for each question about what is owned or chosen, and turns a purchase
 * or a choice into writes there. Buy checks ownership, then the balance, then sends one batch;
 * Choose checks ownership alone and writes only the choice. Chosen checks both the stored place
 * and its ownership, so its caller gets a table entry whatever the store holds.
 */
#include "Scripts/Shop/ThemeShop.h"

#include <cstdint>

#include <fmt/format.h>

#include "Platform/Core/Log.h"
#include "Platform/Store/KeyValueStore.h"
#include "Platform/Store/PlayerPrefs.h"
#include "Scripts/Data/ShopEventSo.h"
#include "Scripts/Managers/PlayerPrefsManager.h"

// A kind's purchases are the bits of one 32-bit int.
static_assert(ThemeTable::CountOf(ThemeKind::NutSet) <= 32 &&
              ThemeTable::CountOf(ThemeKind::Board) <= 32);

namespace {
// Unsigned, so that place 31, the sign bit of the stored int, works like the others.
uint32_t OwnedBits(ThemeKind kind) {
    return static_cast<uint32_t>(PlayerPrefs::GetInt(ThemeShop::OwnedKey(kind), 0));
}
uint32_t Bit(const ThemeEntry& t) {
    return 1u << static_cast<unsigned>(t.number);
}
}  // namespace

std::string_view ThemeShop::OwnedKey(ThemeKind kind) {
    return kind == ThemeKind::NutSet ? NutSetsOwnedKey : BoardsOwnedKey;
}

std::string_view ThemeShop::ChosenKey(ThemeKind kind) {
    return kind == ThemeKind::NutSet ? NutSetKey : BoardKey;
}

bool ThemeShop::IsOwned(ThemeId id) {
    const ThemeEntry& t = ThemeTable::Get(id);
    return t.number == 0 || (OwnedBits(t.kind) & Bit(t)) != 0;
}

const ThemeEntry& ThemeShop::Chosen(ThemeKind kind) {
    const ThemeEntry& today = ThemeTable::At(kind, 0);
    const std::string_view key = ChosenKey(kind);
    if (!PlayerPrefs::HasKey(key)) return today;
    const int32_t number = PlayerPrefs::GetInt(key, -1);
    // Tested before At, which answers place 0 for an unknown place and would hide the bad value
    // without an error line.
    if (number < 0 || number >= ThemeTable::CountOf(kind)) {
        Log::Error(fmt::format("Stored {} names no {} of the shop; today's look is used", key,
                               kind == ThemeKind::NutSet ? "nut set" : "board"));
        return today;
    }
    const ThemeEntry& chosen = ThemeTable::At(kind, number);
    if (!IsOwned(chosen.id)) {
        Log::Error(fmt::format("Stored {} is {}, which was never bought; today's look is used", key,
                               chosen.key));
        return today;
    }
    return chosen;
}

bool ThemeShop::CanAfford(ThemeId id) {
    // A balance that is not a number affords nothing.
    return PlayerPrefsManager::GetMoneyCount() >= static_cast<float>(ThemeTable::Get(id).price);
}

ThemeShop::BuyResult ThemeShop::Buy(ThemeId id) {
    // Ownership comes first, so an owned item is not charged again, whatever the balance.
    if (IsOwned(id)) return BuyResult::AlreadyOwned;
    if (!CanAfford(id)) return BuyResult::TooFewCoins;
    const ThemeEntry& t = ThemeTable::Get(id);
    const float balance = PlayerPrefsManager::GetMoneyCount() - static_cast<float>(t.price);
    // The OR keeps earlier purchases: with Walnut owned (2), buying Felt (place 2, bit value 4)
    // stores 6 as owned and 2 as chosen.
    PlayerPrefs::Write(
        StoreBatch()
            .SetFloat(PlayerPrefsManager::MoneyKey, balance)
            .SetInt(OwnedKey(t.kind), static_cast<int32_t>(OwnedBits(t.kind) | Bit(t)))
            .SetInt(ChosenKey(t.kind), t.number));
    return BuyResult::Bought;
}

bool ThemeShop::Choose(ThemeId id) {
    if (!IsOwned(id)) return false;
    const ThemeEntry& t = ThemeTable::Get(id);
    PlayerPrefs::SetInt(ChosenKey(t.kind), t.number);
    return true;
}

// Doubled braces print as single ones: Candy gives {"theme":"candy","kind":"NutSet","price":4000}.
// Nothing is escaped, so a table key must hold no quote or backslash.
std::string TracePayloadJson(ShopItem item) {
    const ThemeEntry& t = ThemeTable::Get(item.id);
    return fmt::format(R"({{"theme":"{}","kind":"{}","price":{}}})", t.key,
                       ThemeTable::KindName(t.kind), t.price);
}
