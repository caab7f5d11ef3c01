/*
 * Runs one purchase through the shared ShopState. loadStock copies a town's stock into the shop
 * lists, openPurchase resets the pending purchase, pickItem fills it from a slot of the category
 * on show, judgePurchase prices and judges it, and buy, cancel or sell finish it. Character fields
 * are reached through pointers to members, so one code path serves every potion colour and sell
 * row. Each of buy, cancel and sell sets pc.shopreturn, which stops sellOffer from offering, and
 * clears the per-pick fields through forgetPurchase.
 */
#include "merchant.h"
#include "../core/numeric.h"

namespace dusk::shop {

namespace {

// Pointers to the count and capacity fields of one potion colour.
struct ColourFields {
    i16 Character::*count;
    i16 Character::*capacity;
};

ColourFields fieldsOf(Colour colour)
{
    switch (colour) {
    case Colour::Blue: return {&Character::pbluepot, &Character::pbluemax};
    case Colour::Green: return {&Character::pgreenpot, &Character::pgreenmax};
    case Colour::Black: return {&Character::pblackpot, &Character::pblackmax};
    case Colour::Red:
    case Colour::None: break;
    }
    // Red, and None, which no potion slot uses, both map to the red fields.
    return {&Character::predpot, &Character::predmax};
}

// The value now in the slot the item would fill.
i16 oldValue(const Character& pc, Fills fills)
{
    switch (fills) {
    case Fills::Melee: return pc.pmelee;
    case Fills::Ranged: return pc.pranged;
    case Fills::Armour: return pc.parmor;
    case Fills::ShieldSpell: return pc.pdefspell;
    case Fills::AttackSpell: return pc.poffspell;
    case Fills::Potion: break;
    }
    // Potions replace nothing, so they have no old value and earn no trade-in credit.
    return 0;
}

// The potions each class cannot use, and what the merchant says of them, in class order.
struct SellRow {
    i16 Character::*count;
    const char* offer;
    const char* ending;
};

// Indexed by class counted from ClassCode::Warrior: the Warrior, Ranger and Rogue rows all buy
// blue potions, the Wizard row buys green.
constexpr SellRow kSellRows[4] = {
    {&Character::pbluepot, "I see you have Blue Potions you can't use... I'll buy it.", " gold pieces..."},
    {&Character::pgreenpot, "I see you have Green Potions you can't use... I'll buy it.", " gold pieces!"},
    {&Character::pbluepot, "I see you have a Blue Potion, I'm buying!", " gold pieces!"},
    {&Character::pbluepot, "I see you have a Blue Potion you can't use... I'll buy it!", " gold pieces!"},
};

// Every close of the merchant leaves the next pick a clean start. (After "Yes" the item was
// usable, so buyallowed is -1 already.)
void forgetPurchase(ShopState& shop)
{
    shop.buytoolow = kFalse;
    shop.buypotmax = 0;
    shop.buycredit = 0;
    shop.buyranged = kFalse;
}

} // namespace

void loadStock(ShopState& shop, i16 tier)
{
    // Each slot's name and value are copied per category, so the screens and pickItem read the
    // town's stock from ShopState rather than from the catalogue.
    for (int slot = 1; slot <= kSlots; ++slot) {
        const int k = slot - 1;
        const Item& weapon = stockItem(Category::Weapons, slot, tier);
        const Item& armour = stockItem(Category::Armour, slot, tier);
        const Item& spell = stockItem(Category::Magic, slot, tier);
        const Item& potion = stockItem(Category::Potions, slot, tier);
        shop.weaponname[k] = QString::fromLatin1(weapon.name);
        shop.weaponval[k] = weapon.value;
        shop.armorname[k] = QString::fromLatin1(armour.name);
        shop.armorval[k] = armour.value;
        shop.spellname[k] = QString::fromLatin1(spell.name);
        shop.spellval[k] = spell.value;
        shop.potionname[k] = QString::fromLatin1(potion.name);
        shop.potionval[k] = potion.value;
    }
}

void openPurchase(ShopState& shop)
{
    // Only the credit and the allowed flag are reset here; the other per-pick fields are cleared
    // by forgetPurchase when a pick is closed.
    shop.buycredit = 0;
    shop.buyallowed = kTrue;
}

void pickItem(ShopState& shop, const Character& pc, int slot)
{
    const int k = slot - 1;
    // shopcat is whatever the shop screen last set; a value outside 1 to 4 hits default and leaves
    // the purchase unchanged.
    const auto category = static_cast<Category>(shop.shopcat);
    const auto take = [&shop, k](const QString* names, const i16* values) {
        shop.buyname = names[k];
        shop.buyvalue = values[k];
    };
    switch (category) {
    case Category::Weapons: take(shop.weaponname, shop.weaponval); break;
    case Category::Armour: take(shop.armorname, shop.armorval); break;
    case Category::Magic: take(shop.spellname, shop.spellval); break;
    case Category::Potions:
        take(shop.potionname, shop.potionval);
        // For example, a Red 6-Pack of value 1 is priced as value 2, so at level 3 it lists at 10
        // x 3 x 2 x 2 = 120 gold, against 30 for one Red Potion.
        if (slot > 4) shop.buyvalue = wrap16(shop.buyvalue * 2); // a 6-pack is priced at twice the value
        break;
    default:
        return; // no category on show: nothing to pick
    }

    const CatalogueSlot& item = catalogueSlot(category, slot);
    if (item.fills == Fills::Potion) {
        const ColourFields colour = fieldsOf(item.colour);
        shop.buypotmax = pc.*colour.capacity;
        // buypotcount is the count after the purchase, not the current one: 4 red potions plus a
        // 6-pack make 10, which judgePurchase compares with buypotmax.
        shop.buypotcount = wrap16(pc.*colour.count + item.adds);
        shop.buypotslot = static_cast<i16>(slot);
        return; // potions have no class rule and no credit
    }

    // buyranged tells buy which weapon field to fill; it is set only here and cleared by
    // forgetPurchase.
    if (item.fills == Fills::Ranged) shop.buyranged = kTrue;
    // buyoffspell is set either way, but only for spells; buy reads it only for the Magic
    // category.
    if (category == Category::Magic) shop.buyoffspell = item.fills == Fills::AttackSpell ? kTrue : kFalse;
    const i16 old = oldValue(pc, item.fills);
    // With nothing in the slot, buycredit keeps the 0 that openPurchase or forgetPurchase left.
    if (old > 0) shop.buycredit = tradeInCredit(old, pc.plvl);

    // Refused and TooLow only set flags here; judgePurchase turns them into a verdict, checking
    // TooLow first.
    switch (usability(category, slot, pc.pclass, pc.plvl)) {
    case Use::Refused: shop.buyallowed = kFalse; break;
    case Use::TooLow: shop.buytoolow = kTrue; break;
    case Use::Usable: break;
    }
}

std::optional<SellOffer> sellOffer(const Character& pc)
{
    // The offer is made only while shopreturn is false, and never for an unknown class.
    if (pc.shopreturn != kFalse || !ClassCode::known(pc.pclass)) return std::nullopt;
    const SellRow& row = kSellRows[pc.pclass - ClassCode::Warrior];
    const i16 count = pc.*row.count;
    if (count < 1) return std::nullopt;
    // Five gold per potion per level: 3 blue potions at level 4 bring 5 x 3 x 4 = 60 gold.
    return SellOffer{row.count, row.offer, row.ending, wrap32(5LL * count * pc.plvl)};
}

Verdict judgePurchase(ShopState& shop, const Character& pc)
{
    // buycost is the list price less one credit, and amountToPay takes the credit off again. For
    // an item of value 3 at level 2 replacing a value 3 item: 180 - 36 = 144, then 144 - 36 = 108
    // to pay.
    shop.buycost = wrap32(listPrice(shop.buyvalue, pc.plvl) - static_cast<long long>(shop.buycredit));
    // The checks run in the order of the Verdict enum, and the first match wins.
    if (shop.buytoolow == kTrue) {
        shop.buyallowed = kFalse;
        return Verdict::TooLow;
    }
    if (shop.buyallowed == kFalse) return Verdict::Refused;
    const long long toPay = amountToPay(shop);
    // Gold exactly equal to the amount passes; only less counts as short.
    if (pc.pgold < toPay) return Verdict::ShortOnCash;
    // Only potions can lack room: the count after buying must not exceed that colour's capacity.
    if (shop.shopcat == static_cast<i16>(Category::Potions) && shop.buypotmax < shop.buypotcount) return Verdict::NoRoom;
    // Credit is returned whenever gold is left over after paying, whether or not any credit was
    // given; Plain means the gold matches exactly.
    if (toPay < pc.pgold) return Verdict::Credit;
    return Verdict::Plain;
}

long long amountToPay(const ShopState& shop) { return static_cast<long long>(shop.buycost) - shop.buycredit; }

void buy(ShopState& shop, Character& pc)
{
    // the old item is replaced, not kept
    const auto equip = [&shop](i16& value, QString& name) {
        value = shop.buyvalue;
        name = shop.buyname;
    };
    // Marks the merchant as dealt with, so sellOffer makes no offer while shopreturn stays set.
    pc.shopreturn = kTrue;
    switch (static_cast<Category>(shop.shopcat)) {
    case Category::Weapons:
        if (shop.buyranged == kTrue) equip(pc.pranged, pc.prangedname);
        else equip(pc.pmelee, pc.pmeleename);
        break;
    case Category::Armour: equip(pc.parmor, pc.parmorname); break;
    case Category::Magic:
        if (shop.buyoffspell == kTrue) equip(pc.poffspell, pc.poffspellname);
        else equip(pc.pdefspell, pc.pdefspellname);
        break;
    case Category::Potions:
        // buypotslot is set only by a potion pick; the range check keeps an unset value from
        // indexing the catalogue or potname.
        if (shop.buypotslot >= 1 && shop.buypotslot <= kSlots) {
            // the load's room check already refused what would not fit
            const CatalogueSlot& item = catalogueSlot(Category::Potions, shop.buypotslot);
            i16& count = pc.*fieldsOf(item.colour).count;
            count = wrap16(count + item.adds);
            pc.potname[shop.buypotslot - 1] = shop.buyname;
        }
        break;
    }
    // This is the same as an amount to pay above 0, so a credit larger than the price takes
    // nothing and pays nothing back.
    if (shop.buycost > shop.buycredit) pc.pgold = wrap32(pc.pgold - amountToPay(shop));
    forgetPurchase(shop);
}

void cancel(ShopState& shop, Character& pc)
{
    forgetPurchase(shop);
    // A refused or too-low pick leaves buyallowed false, so it is set true again for the next
    // pick.
    shop.buyallowed = kTrue;
    pc.shopreturn = kTrue;
}

void sell(ShopState& shop, Character& pc)
{
    // sellprice is the offer's price, stored when the merchant window loaded.
    pc.pgold = wrap32(static_cast<long long>(pc.pgold) + shop.sellprice);
    // Zeroes the same colour field that sellOffer counted for this class.
    if (ClassCode::known(pc.pclass)) pc.*kSellRows[pc.pclass - ClassCode::Warrior].count = 0;
    pc.shopreturn = kTrue;
    forgetPurchase(shop);
    shop.buyallowed = kTrue;
}

} // namespace dusk::shop
