#pragma once
// The shop's rules on the shared state, without a screen: stocking the shop for a town, filling
// the pending purchase from a pick, the merchant's verdict on it, and what "Yes", "Cancel" and
// "Sell It!" do to the character. The screens call these and show the results.
#include "catalogue.h"
#include "../core/shopstate.h"
#include <optional>

namespace dusk::shop {

// Fills the eight lists with the stock of the town of this tier.
void loadStock(ShopState& shop, i16 tier);

// The pending purchase as a new visit to the shop leaves it: no credit, usable.
void openPurchase(ShopState& shop);

// The pick of item slot 1 to 8 of the category on show (shopcat): fills the pending purchase
// with the item, the credit for what it would replace and the class rules.
void pickItem(ShopState& shop, const Character& pc, int slot);

// The merchant buys the potions a class cannot use, once per visit to a town.
struct SellOffer {
    i16 Character::*count; // the colour he buys
    const char* offer;     // what he says
    const char* ending;    // how his price ends
    i32 price;             // count x 5 x plvl
};

// The offer for this character, if the visit's first merchant has one to make.
std::optional<SellOffer> sellOffer(const Character& pc);

// What the merchant says of a purchase, the first that applies. Only Credit and Plain let the
// character buy.
enum class Verdict {
    TooLow,      // "You can't use this yet, ..."
    Refused,     // "A <class> cannot use the ..."
    ShortOnCash, // "You appear to be a little short on cash..."
    NoRoom,      // "You don't have enough Room for a ..."
    Credit,      // "I do give some credit if you are here to Upgrade."
    Plain,       // nothing to remark: the gold is exactly the amount to pay
};

// Prices the pending purchase (buycost) and judges it. An item the class may not use yet is
// refused outright from here on (buyallowed 0).
Verdict judgePurchase(ShopState& shop, const Character& pc);

inline bool canBuy(Verdict v) { return v == Verdict::Credit || v == Verdict::Plain; }

// What "Yes" takes: the list price less twice the credit (buycost - buycredit). The merchant
// takes nothing when that is not above 0, and pays nothing back.
long long amountToPay(const ShopState& shop);

// "Yes": the item goes into its slot, replacing the old one, and the gold is paid.
void buy(ShopState& shop, Character& pc);

// "Cancel", and the merchant window's own close button: nothing bought, the purchase forgotten.
void cancel(ShopState& shop, Character& pc);

// "Sell It!": the potions of the colour the class cannot use go for sellprice.
void sell(ShopState& shop, Character& pc);

} // namespace dusk::shop
