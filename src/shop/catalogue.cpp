/*
 * Holds the shop's fixed stock as four constant tables of eight slots, one table per category.
 * Each slot gives the Safe Haven and Eclipse item, the character field it fills, the level each
 * class needs, and, for potions, the colour and count. catalogueSlot picks a table by category and
 * a 1-based slot, and stockItem, usability and the merchant code all read through it. The two
 * price formulas work in 64-bit arithmetic and pass the result through wrap32.
 */
#include "catalogue.h"
#include "../core/numeric.h"

namespace dusk::shop {

namespace {

// by class:                  Warrior Wizard Ranger Rogue
constexpr UsableFrom kAll{{1, 1, 1, 1}};
constexpr UsableFrom kWizard{{0, 1, 0, 0}};
constexpr UsableFrom kRanger{{0, 0, 1, 0}};
constexpr UsableFrom kRogue{{0, 0, 0, 1}};
constexpr UsableFrom kWarrior{{1, 0, 0, 0}};
constexpr UsableFrom kFighters{{1, 0, 1, 1}}; // Warrior, Ranger, Rogue
constexpr UsableFrom kWarriorRanger{{1, 0, 1, 0}};

// Each town's stock, slot 1 first: Safe Haven's item, then Eclipse's.
constexpr CatalogueSlot kWeapons[kSlots] = {
    {{{"Staff", 1, "staff1"}, {"War Staff", 3, "staff1"}}, Fills::Melee, kAll, Colour::None, 0},
    {{{"Fireball Staff", 2, "magicstaff1"}, {"Thunder Staff", 4, "magicstaff2"}}, Fills::Ranged, kWizard, Colour::None, 0},
    {{{"Throwing Daggers", 2, "daggers1"}, {"Blood Daggers", 4, "daggers1"}}, Fills::Ranged, kRogue, Colour::None, 0},
    {{{"Bow and Arrows", 3, "bow1"}, {"Deadshot Bow", 5, "bow2"}}, Fills::Ranged, kRanger, Colour::None, 0},
    {{{"Short Sword", 3, "short1"}, {"Stinging Short Sword", 6, "short1"}}, Fills::Melee, kFighters, Colour::None, 0},
    {{{"Long Sword", 4, "longsword1"}, {"Runed Long Sword", 7, "longsword2"}}, Fills::Melee, kWarriorRanger, Colour::None, 0},
    {{{"2-Haned Sword", 5, "twohander1"}, {"BaneSword", 8, "twohander1"}}, Fills::Melee, kWarrior, Colour::None, 0},
    {{{"2-Headed Axe", 6, "axe1"}, {"Battle Axe", 10, "axe2"}}, Fills::Melee, kWarrior, Colour::None, 0},
};

// Leather, Chain Mail and Ring Mail are the same in both towns; the other armour changes name,
// value or picture in Eclipse.
constexpr CatalogueSlot kArmour[kSlots] = {
    {{{"Cape", 1, "cloak1"}, {"Hooded Cloak", 2, "cloak2"}}, Fills::Armour, kAll, Colour::None, 0},
    {{{"Flowing Robe", 4, "robe1"}, {"Shimmering Robe", 6, "robe1"}}, Fills::Armour, kWizard, Colour::None, 0},
    {{{"Leather", 3, "leather1"}, {"Leather", 3, "leather1"}}, Fills::Armour, kFighters, Colour::None, 0},
    {{{"Reinforced Leather", 4, "xleather1"}, {"Studded Leather", 5, "xleather2"}}, Fills::Armour, kFighters, Colour::None, 0},
    {{{"Banded Mail", 5, "banded1"}, {"Mithril Mail", 7, "banded1"}}, Fills::Armour, kWarriorRanger, Colour::None, 0},
    {{{"Chain Mail", 6, "chain1"}, {"Chain Mail", 6, "chain1"}}, Fills::Armour, kWarrior, Colour::None, 0},
    {{{"Ring Mail", 7, "ringmail1"}, {"Ring Mail", 7, "ringmail1"}}, Fills::Armour, kWarrior, Colour::None, 0},
    {{{"Plate Mail", 8, "plate1"}, {"Full Plate", 10, "plate2"}}, Fills::Armour, kWarrior, Colour::None, 0},
};

// SAME gives both towns the same item, for the two tables whose stock does not change between
// towns; it is undefined again after the last of them.
#define SAME(name, value, picture) {{name, value, picture}, {name, value, picture}}

// Spells are the same in both towns: four shields, then four attack spells.
constexpr CatalogueSlot kMagic[kSlots] = {
    {SAME("Thick Skin Spell", 1, "scroll1"), Fills::ShieldSpell, {{0, 1, 2, 0}}, Colour::None, 0},
    {SAME("Hard Skin Spell", 2, "scroll1"), Fills::ShieldSpell, {{0, 1, 5, 0}}, Colour::None, 0},
    {SAME("Rock Skin Spell", 3, "book1"), Fills::ShieldSpell, {{0, 3, 0, 0}}, Colour::None, 0},
    {SAME("Protective Aura Spell", 4, "book1"), Fills::ShieldSpell, {{0, 6, 0, 0}}, Colour::None, 0},
    {SAME("Fireball Spell", 1, "scroll1"), Fills::AttackSpell, kWizard, Colour::None, 0},
    {SAME("Lightning Spell", 2, "scroll1"), Fills::AttackSpell, kWizard, Colour::None, 0},
    {SAME("Inferno Spell", 3, "book1"), Fills::AttackSpell, {{0, 3, 0, 0}}, Colour::None, 0},
    {SAME("Storm Strike Spell", 4, "book1"), Fills::AttackSpell, {{0, 6, 0, 0}}, Colour::None, 0},
};

// Potions are the same in both towns and for every class; a 6-pack is priced at twice the value.
constexpr CatalogueSlot kPotions[kSlots] = {
    {SAME("Red Potion", 1, "potion1"), Fills::Potion, kAll, Colour::Red, 1},
    {SAME("Blue Potion", 1, "potion1"), Fills::Potion, kAll, Colour::Blue, 1},
    {SAME("Green Potion", 1, "potion1"), Fills::Potion, kAll, Colour::Green, 1},
    {SAME("Black Potion", 1, "potion1"), Fills::Potion, kAll, Colour::Black, 1},
    {SAME("Red 6-Pack", 1, "potion1"), Fills::Potion, kAll, Colour::Red, 6},
    {SAME("Blue 6-Pack", 1, "potion1"), Fills::Potion, kAll, Colour::Blue, 6},
    {SAME("Green 6-Pack", 1, "potion1"), Fills::Potion, kAll, Colour::Green, 6},
    {SAME("Black 6-Pack", 1, "potion1"), Fills::Potion, kAll, Colour::Black, 6},
};

#undef SAME

} // namespace

const CatalogueSlot& catalogueSlot(Category category, int slot)
{
    // The slot is 1-based and must be 1 to 8; Q_ASSERT checks this only in debug builds.
    Q_ASSERT(slot >= 1 && slot <= kSlots);
    const int k = slot - 1;
    switch (category) {
    case Category::Weapons: return kWeapons[k];
    case Category::Armour: return kArmour[k];
    case Category::Magic: return kMagic[k];
    // Potions, and any value outside the four categories, fall through to the potion table.
    case Category::Potions: break;
    }
    return kPotions[k];
}

const Item& stockItem(Category category, int slot, i16 tier)
{
    // Tier 2 picks the Eclipse entry; every other tier, 0 or 3 included, gets Safe Haven's.
    return catalogueSlot(category, slot).town[tier == 2 ? 1 : 0];
}

Use usability(Category category, int slot, i16 pclass, i16 plvl)
{
    // An unknown class code may use nothing, which also keeps the index on the next line inside
    // byClass.
    if (!ClassCode::known(pclass)) return Use::Refused;
    // byClass is in class order counted from ClassCode::Warrior. For example, Rock Skin Spell has
    // {0, 3, 0, 0}: a Wizard of level 2 gets TooLow, a Wizard of level 3 Usable, and a Ranger
    // Refused.
    const i16 from = catalogueSlot(category, slot).usable.byClass[pclass - ClassCode::Warrior];
    if (from == 0) return Use::Refused;
    return plvl < from ? Use::TooLow : Use::Usable;
}

// The product is formed in long long so it cannot overflow before wrap32. An item of value 3 at
// level 2 lists at 10 x 2 x 3 x 3 = 180 gold.
i32 listPrice(i16 value, i16 plvl) { return wrap32(10LL * plvl * value * value); }

// An old item of value 3 at level 2 gives 3 x 3 x (2 + 2) = 36 gold; a slot at 0 or below gives
// nothing.
i32 tradeInCredit(i16 old, i16 plvl) { return old > 0 ? wrap32(1LL * old * old * (plvl + plvl)) : 0; }

} // namespace dusk::shop
