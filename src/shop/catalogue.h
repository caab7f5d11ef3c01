#pragma once
// What the equipment shops sell: four categories of eight items in each town, their names,
// values and pictures, the slot of the character each fills, who may use them from which level,
// and what they cost. Qt Core only, so the rules are tested without a screen.
#include "../core/state.h"
#include <QString>

namespace dusk::shop {

// The categories in shopcat's numbering.
enum class Category : i16 { Weapons = 1, Armour = 2, Magic = 3, Potions = 4 };

// The place in the Character record an item goes to.
enum class Fills { Melee, Ranged, Armour, ShieldSpell, AttackSpell, Potion };

enum class Colour { None, Red, Blue, Green, Black };

struct Item {
    const char* name;
    i16 value;
    const char* picture;
};

// From which level each class may use an item: 0 never, otherwise that level (1: always).
struct UsableFrom {
    i16 byClass[4]; // Warrior, Wizard, Ranger, Rogue
};

struct CatalogueSlot {
    Item town[2];      // as sold in Safe Haven and in Eclipse
    Fills fills;
    UsableFrom usable;
    Colour colour;     // potions only
    i16 adds;          // potions only: how many one purchase carries
};

constexpr int kSlots = 8;

// Slot 1 to 8 of a category.
const CatalogueSlot& catalogueSlot(Category category, int slot);

// The item a town sells in a slot: tier 2 is Eclipse, any other tier Safe Haven.
const Item& stockItem(Category category, int slot, i16 tier);

enum class Use { Usable, TooLow, Refused };

// Whether a character of this class and level may use the item of a slot.
Use usability(Category category, int slot, i16 pclass, i16 plvl);

// The merchant's list price of an item of value v at level plvl: 10 x plvl x v x v gold.
i32 listPrice(i16 value, i16 plvl);

// The trade-in credit for an item of value old at level plvl: old x old x (plvl + plvl), and
// nothing for an empty slot (old 0 or below).
i32 tradeInCredit(i16 old, i16 plvl);

} // namespace dusk::shop
