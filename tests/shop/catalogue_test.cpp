// The equipment shops' stock, prices and class rules, as the game's tables give them.
#include "shop/catalogue.h"
#include <gtest/gtest.h>
#include <string>

namespace dusk::shop {
namespace {

// One row per category and slot, holding the item the tier 1 stock gives (the haven fields) and
// the tier 2 stock gives (the eclipse fields) for that same slot.
struct StockRow {
    Category category;
    int slot;
    const char* havenName;
    int havenValue;
    const char* havenPicture;
    int havenFactor; // the price at level 1
    const char* eclipseName;
    int eclipseValue;
    const char* eclipsePicture;
    // The same 10 × value² rule for the tier 2 item, so value 10 gives 1000.
    int eclipseFactor;
    // The slot's role is shared by both towns, since catalogueSlot takes no tier.
    Fills fills;
};

// Short aliases keep each table row on one line.
constexpr Category W = Category::Weapons, A = Category::Armour, M = Category::Magic, P = Category::Potions;

// Eight slots per category in slot order. The towns differ only in the weapons and in armour slots
// 1, 2, 4, 5 and 8; the magic and potion rows repeat the same item twice.
const StockRow kStock[] = {
    {W, 1, "Staff", 1, "staff1", 10, "War Staff", 3, "staff1", 90, Fills::Melee},
    {W, 2, "Fireball Staff", 2, "magicstaff1", 40, "Thunder Staff", 4, "magicstaff2", 160, Fills::Ranged},
    {W, 3, "Throwing Daggers", 2, "daggers1", 40, "Blood Daggers", 4, "daggers1", 160, Fills::Ranged},
    {W, 4, "Bow and Arrows", 3, "bow1", 90, "Deadshot Bow", 5, "bow2", 250, Fills::Ranged},
    {W, 5, "Short Sword", 3, "short1", 90, "Stinging Short Sword", 6, "short1", 360, Fills::Melee},
    {W, 6, "Long Sword", 4, "longsword1", 160, "Runed Long Sword", 7, "longsword2", 490, Fills::Melee},
    {W, 7, "2-Haned Sword", 5, "twohander1", 250, "BaneSword", 8, "twohander1", 640, Fills::Melee},
    {W, 8, "2-Headed Axe", 6, "axe1", 360, "Battle Axe", 10, "axe2", 1000, Fills::Melee},
    {A, 1, "Cape", 1, "cloak1", 10, "Hooded Cloak", 2, "cloak2", 40, Fills::Armour},
    {A, 2, "Flowing Robe", 4, "robe1", 160, "Shimmering Robe", 6, "robe1", 360, Fills::Armour},
    {A, 3, "Leather", 3, "leather1", 90, "Leather", 3, "leather1", 90, Fills::Armour},
    {A, 4, "Reinforced Leather", 4, "xleather1", 160, "Studded Leather", 5, "xleather2", 250, Fills::Armour},
    {A, 5, "Banded Mail", 5, "banded1", 250, "Mithril Mail", 7, "banded1", 490, Fills::Armour},
    {A, 6, "Chain Mail", 6, "chain1", 360, "Chain Mail", 6, "chain1", 360, Fills::Armour},
    {A, 7, "Ring Mail", 7, "ringmail1", 490, "Ring Mail", 7, "ringmail1", 490, Fills::Armour},
    {A, 8, "Plate Mail", 8, "plate1", 640, "Full Plate", 10, "plate2", 1000, Fills::Armour},
    {M, 1, "Thick Skin Spell", 1, "scroll1", 10, "Thick Skin Spell", 1, "scroll1", 10, Fills::ShieldSpell},
    {M, 2, "Hard Skin Spell", 2, "scroll1", 40, "Hard Skin Spell", 2, "scroll1", 40, Fills::ShieldSpell},
    {M, 3, "Rock Skin Spell", 3, "book1", 90, "Rock Skin Spell", 3, "book1", 90, Fills::ShieldSpell},
    {M, 4, "Protective Aura Spell", 4, "book1", 160, "Protective Aura Spell", 4, "book1", 160, Fills::ShieldSpell},
    {M, 5, "Fireball Spell", 1, "scroll1", 10, "Fireball Spell", 1, "scroll1", 10, Fills::AttackSpell},
    {M, 6, "Lightning Spell", 2, "scroll1", 40, "Lightning Spell", 2, "scroll1", 40, Fills::AttackSpell},
    {M, 7, "Inferno Spell", 3, "book1", 90, "Inferno Spell", 3, "book1", 90, Fills::AttackSpell},
    {M, 8, "Storm Strike Spell", 4, "book1", 160, "Storm Strike Spell", 4, "book1", 160, Fills::AttackSpell},
    {P, 1, "Red Potion", 1, "potion1", 10, "Red Potion", 1, "potion1", 10, Fills::Potion},
    {P, 2, "Blue Potion", 1, "potion1", 10, "Blue Potion", 1, "potion1", 10, Fills::Potion},
    {P, 3, "Green Potion", 1, "potion1", 10, "Green Potion", 1, "potion1", 10, Fills::Potion},
    {P, 4, "Black Potion", 1, "potion1", 10, "Black Potion", 1, "potion1", 10, Fills::Potion},
    {P, 5, "Red 6-Pack", 1, "potion1", 10, "Red 6-Pack", 1, "potion1", 10, Fills::Potion},
    {P, 6, "Blue 6-Pack", 1, "potion1", 10, "Blue 6-Pack", 1, "potion1", 10, Fills::Potion},
    {P, 7, "Green 6-Pack", 1, "potion1", 10, "Green 6-Pack", 1, "potion1", 10, Fills::Potion},
    {P, 8, "Black 6-Pack", 1, "potion1", 10, "Black 6-Pack", 1, "potion1", 10, Fills::Potion},
};

// Each row is checked against both towns at once, and the trace names both items so a failing
// expectation points at its row.
TEST(Catalogue, EachTownSellsItsStockWithValuesPicturesAndSlots)
{
    for (const StockRow& row : kStock) {
        SCOPED_TRACE(std::string(row.havenName) + " / " + row.eclipseName);
        const Item& haven = stockItem(row.category, row.slot, 1);
        const Item& eclipse = stockItem(row.category, row.slot, 2);
        EXPECT_STREQ(haven.name, row.havenName);
        EXPECT_EQ(haven.value, row.havenValue);
        EXPECT_STREQ(haven.picture, row.havenPicture);
        // listPrice at level 1 reduces to 10 × value², so the Short Sword's value of 3 gives 90.
        EXPECT_EQ(listPrice(haven.value, 1), row.havenFactor);
        EXPECT_STREQ(eclipse.name, row.eclipseName);
        EXPECT_EQ(eclipse.value, row.eclipseValue);
        EXPECT_STREQ(eclipse.picture, row.eclipsePicture);
        EXPECT_EQ(listPrice(eclipse.value, 1), row.eclipseFactor);
        // fills comes from catalogueSlot, which takes no town, so one expectation covers both
        // items.
        EXPECT_EQ(catalogueSlot(row.category, row.slot).fills, row.fills);
    }
}

// Slots 1–4 are single potions and slots 5–8 are six-packs, in the same colour order. Slot 7, for
// example, gives (7 − 1) % 4 = 2, which is Green, adding 6.
TEST(Catalogue, PotionsAddTheirColourOneOrSixAtATime)
{
    const Colour colours[] = {Colour::Red, Colour::Blue, Colour::Green, Colour::Black};
    for (int slot = 1; slot <= kSlots; ++slot) {
        const CatalogueSlot& potion = catalogueSlot(Category::Potions, slot);
        EXPECT_EQ(potion.colour, colours[(slot - 1) % 4]) << "slot " << slot;
        EXPECT_EQ(potion.adds, slot <= 4 ? 1 : 6) << "slot " << slot;
    }
}

// Each row is 10 × level × value²: {4, 3} gives 10 × 3 × 16 = 480. The rows from 33000 up exceed
// 32767, the largest signed 16-bit value, so the price must be computed and returned as i32. A
// value of 0 gives 0 at any level.
TEST(Catalogue, ListPriceIsTenTimesLevelTimesValueSquared)
{
    struct Row {
        int value, level;
        i32 price;
    } rows[] = {
        {4, 3, 480},    // Safe Haven's Long Sword at level 3
        {10, 3, 3000},  // Eclipse's Battle Axe at level 3
        {3, 4, 360},    // the Short Sword at level 4
        {10, 32, 32000},
        {10, 33, 33000}, // past what 16 bits hold
        {10, 40, 40000}, // stays positive at level 40
        {8, 1000, 640000},
        {2, 1, 40},     // a 6-pack at level 1
        {0, 7, 0},
    };
    // The arguments are narrowed to i16 as listPrice takes them, and only the result is wide.
    for (const Row& r : rows) EXPECT_EQ(listPrice(i16(r.value), i16(r.level)), r.price) << r.value << " at " << r.level;
}

// A six-pack has value 2 and a single potion value 1, so the squares make the six-pack cost 4 × as
// much: at level 200 that is 8000 against 2000. EXPECT_GT rules out a zero single price, which
// would make the ratio hold trivially.
TEST(Catalogue, ASixPackCostsFourSinglePotionsAtEveryLevel)
{
    for (int level = 1; level <= 200; ++level) {
        const i32 single = listPrice(1, i16(level));
        EXPECT_GT(single, 0);
        EXPECT_EQ(listPrice(2, i16(level)), 4 * single) << "level " << level;
    }
}

// Credit is old² × 2 × level: {6, 1} gives 36 × 2 = 72, and {10, 200} gives 100 × 400 = 40000,
// past 16 bits. An empty slot (0) or a negative old value credits 0 rather than squaring to a
// positive number.
TEST(Catalogue, TradeInCreditIsTheOldValueSquaredTimesTwiceTheLevel)
{
    struct Row {
        int old, level;
        i32 credit;
    } rows[] = {
        {1, 4, 8},      // a Staff at level 4
        {6, 1, 72},     // a 2-Headed Axe at level 1
        {0, 9, 0},      // nothing in the slot
        {-2, 9, 0},     // nor anything below 0
        {10, 40, 8000},
        {10, 200, 40000}, // past 16 bits, still positive
    };
    // As with listPrice, the arguments are i16 and the credit is compared as i32.
    for (const Row& r : rows) EXPECT_EQ(tradeInCredit(i16(r.old), i16(r.level)), r.credit) << r.old << " at " << r.level;
}

// There are three outcomes: Usable; Refused whatever the level; and TooLow when the class may use
// the item only from a higher level. Pairs of rows pin each threshold: a Wizard gets Rock Skin at
// 3 but not at 2 and Storm Strike at 6 but not at 5, and a Ranger gets Thick Skin from 2 and Hard
// Skin from 5.
TEST(Catalogue, EachClassMayUseItsOwnItemsFromTheirLevel)
{
    // Classes are numbered from 1. The last row uses class 0, which is refused even a potion.
    enum { Warrior = 1, Wizard, Ranger, Rogue };
    struct Row {
        int pclass, level;
        Category category;
        int slot;
        Use use;
        const char* what;
    } rows[] = {
        {Warrior, 1, W, 8, Use::Usable, "2-Headed Axe"},
        {Warrior, 1, A, 8, Use::Usable, "Plate Mail"},
        {Warrior, 1, W, 1, Use::Usable, "Staff"},
        {Warrior, 1, W, 4, Use::Refused, "Bow and Arrows"},
        {Warrior, 30, M, 1, Use::Refused, "Thick Skin Spell"},
        {Warrior, 1, P, 2, Use::Usable, "Blue Potion"},
        {Wizard, 1, W, 2, Use::Usable, "Fireball Staff"},
        {Wizard, 1, A, 2, Use::Usable, "Flowing Robe"},
        {Wizard, 1, M, 5, Use::Usable, "Fireball Spell"},
        {Wizard, 1, W, 5, Use::Refused, "Short Sword"},
        {Wizard, 1, A, 3, Use::Refused, "Leather"},
        {Wizard, 2, M, 3, Use::TooLow, "Rock Skin Spell at 2"},
        {Wizard, 3, M, 3, Use::Usable, "Rock Skin Spell at 3"},
        {Wizard, 2, M, 7, Use::TooLow, "Inferno Spell at 2"},
        {Wizard, 5, M, 8, Use::TooLow, "Storm Strike Spell at 5"},
        {Wizard, 6, M, 8, Use::Usable, "Storm Strike Spell at 6"},
        {Wizard, 5, M, 4, Use::TooLow, "Protective Aura Spell at 5"},
        {Ranger, 1, W, 4, Use::Usable, "Bow and Arrows"},
        {Ranger, 1, W, 6, Use::Usable, "Long Sword"},
        {Ranger, 1, A, 5, Use::Usable, "Banded Mail"},
        {Ranger, 1, A, 6, Use::Refused, "Chain Mail"},
        {Ranger, 1, M, 1, Use::TooLow, "Thick Skin Spell at 1"},
        {Ranger, 2, M, 1, Use::Usable, "Thick Skin Spell at 2"},
        {Ranger, 4, M, 2, Use::TooLow, "Hard Skin Spell at 4"},
        {Ranger, 5, M, 2, Use::Usable, "Hard Skin Spell at 5"},
        {Ranger, 30, M, 3, Use::Refused, "Rock Skin Spell"},
        {Ranger, 30, M, 5, Use::Refused, "Fireball Spell"},
        {Rogue, 1, W, 3, Use::Usable, "Throwing Daggers"},
        {Rogue, 1, W, 5, Use::Usable, "Short Sword"},
        {Rogue, 1, A, 3, Use::Usable, "Leather"},
        {Rogue, 1, A, 4, Use::Usable, "Studded Leather"},
        {Rogue, 1, W, 6, Use::Refused, "Long Sword"},
        {Rogue, 1, A, 5, Use::Refused, "Mithril Mail"},
        {Rogue, 9, M, 1, Use::Refused, "Thick Skin Spell"},
        {0, 1, P, 1, Use::Refused, "no character"},
    };
    // The level-30 refusals in the rows show that Refused does not turn into Usable as the level
    // rises.
    for (const Row& r : rows)
        EXPECT_EQ(usability(r.category, r.slot, i16(r.pclass), i16(r.level)), r.use) << "class " << r.pclass << ": " << r.what;
}

} // namespace
} // namespace dusk::shop
