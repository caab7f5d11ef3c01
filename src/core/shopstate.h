#pragma once
// The equipment shop's state: the stock of the town on show and the pending purchase, the item
// the player picked and what the merchant worked out for it. Not saved with the character.
#include "state.h"

namespace dusk {

struct ShopState {
    // the category on show: 1 weapons, 2 armour, 3 magic, 4 potions
    i16 shopcat = 0;
    // the town's stock, slots 1 to 8 at indexes 0 to 7
    QString weaponname[8];
    i16 weaponval[8] = {};
    QString armorname[8];
    i16 armorval[8] = {};
    QString spellname[8];
    i16 spellval[8] = {};
    QString potionname[8];
    i16 potionval[8] = {};

    // the pending purchase
    QString buyname;
    i16 buyvalue = 0;     // what the item gives when equipped; a 6-pack counts twice its value
    i32 buycredit = 0;    // trade-in credit for what the item replaces
    i16 buyallowed = 0;   // -1 when the class may use the item
    i16 buytoolow = 0;    // -1 when the class may use it, but not yet at this level
    i16 buyranged = 0;    // -1 when a picked weapon goes to the ranged slot
    i16 buyoffspell = 0;  // -1 for an attack spell, 0 for a shield spell
    i16 buypotslot = 0;   // potion slot 1 to 8
    i16 buypotmax = 0;    // capacity for the picked potion's colour
    i16 buypotcount = 0;  // potions of that colour carried after the purchase

    // the merchant's figures; prices run past 16 bits from level 33 on, so they are kept in 32
    i32 buycost = 0;      // list price less credit
    i32 sellprice = 0;    // gold offered for potions the class cannot use
};

} // namespace dusk
