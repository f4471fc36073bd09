#pragma once
// The theme shop: opened and closed, an item bought (with its price) and an item put on.

#include <string>

#include "Platform/Events/Event.h"
#include "Scripts/Shop/ThemeTable.h"

// An item of the shop, as the trace shows it: {"theme":"candy","kind":"NutSet","price":4000}.
struct ShopItem {
    ThemeId id;
};
std::string TracePayloadJson(ShopItem item);

class ShopEventSo {
public:
    Event<ShopEventSo> OnShopOpened{"ShopEventSo", "OnShopOpened"};
    Event<ShopEventSo> OnShopClosed{"ShopEventSo", "OnShopClosed"};
    // The balance is lower by the price and the item is owned and chosen (one store write).
    Event<ShopEventSo, ShopItem> OnThemeBought{"ShopEventSo", "OnThemeBought"};
    // An item is the one of its kind the next board wears (after a purchase too).
    Event<ShopEventSo, ShopItem> OnThemeChosen{"ShopEventSo", "OnThemeChosen"};

    void InvokeShopOpened() { OnShopOpened.Raise(); }
    void InvokeShopClosed() { OnShopClosed.Raise(); }
    void InvokeThemeBought(ShopItem item) { OnThemeBought.Raise(item); }
    void InvokeThemeChosen(ShopItem item) { OnThemeChosen.Raise(item); }
};
