// The shop's rules on the shared state: a pick fills the pending purchase, the merchant prices and
// judges it, and "Yes", "Cancel" and "Sell It!" change the character as the game does.
#include "shop/merchant.h"
#include "shopper.h"
#include <gtest/gtest.h>
#include <functional>

namespace dusk::shop {
namespace {

using namespace shopper;
// The categories as i16, the type that shopcat and the row tables hold.
constexpr i16 W = i16(Category::Weapons), A = i16(Category::Armour), M = i16(Category::Magic), P = i16(Category::Potions);

// The shop as a visit opens it, with a category on show.
ShopState shopOf(i16 tier, i16 category)
{
    // openPurchase then loadStock give the state a visit starts with; ShopStock below checks
    // buyallowed kTrue, buycredit 0 and the tier's lists.
    ShopState shop;
    openPurchase(shop);
    loadStock(shop, tier);
    // pickItem reads its slot number within whichever category is set here.
    shop.shopcat = category;
    return shop;
}

// The lists are zero-based, so index 4 is slot 5: the Short Sword in tier 1 and the Stinging Short
// Sword in tier 2.
TEST(ShopStock, TheListsHoldTheTownsStock)
{
    const ShopState haven = shopOf(1, P), eclipse = shopOf(2, P);
    EXPECT_EQ(haven.weaponname[4], "Short Sword");
    EXPECT_EQ(eclipse.weaponname[4], "Stinging Short Sword");
    EXPECT_EQ(eclipse.weaponval[7], 10);
    EXPECT_EQ(haven.armorname[6], "Ring Mail");
    EXPECT_EQ(eclipse.armorval[3], 5);
    EXPECT_EQ(haven.spellname[7], "Storm Strike Spell");
    EXPECT_EQ(haven.potionname[4], "Red 6-Pack");
    EXPECT_EQ(haven.potionval[4], 1) << "a 6-pack's list value is 1; the pick doubles it";
    EXPECT_EQ(haven.buyallowed, kTrue);
    EXPECT_EQ(haven.buycredit, 0);
}

// The pending purchase expected after a pick. In these rows a flag is -1 when set and 0 when
// clear, and buycredit is the trade-in credit for what the character carries in the slot the item
// would fill.
struct PickRow {
    const char* what;
    int pclass, level, tier;
    i16 category;
    int slot;
    // Sets what the character carries before the pick.
    std::function<void(Character&)> carries;
    const char* buyname;
    int buyvalue, buycredit, buyallowed, buytoolow, buyranged;
};

// Credits follow old² × 2 × level against the slot the item fills: the Wizard's Thunder Staff is
// credited 2² × 2 × 3 = 24 from pranged, not from pmelee 9. A refused item (the Warrior's bow, the
// Mithril Mail) leaves buyallowed 0. TooLow keeps buyallowed set and only raises buytoolow.
// Potions get no credit even when a melee weapon is carried.
TEST(ShopPick, APickFillsThePendingPurchase)
{
    const auto none = [](Character&) {};
    const PickRow rows[] = {
        {"Warrior without a ranged weapon picks a bow", Warrior, 1, 1, W, 4, none, "Bow and Arrows", 3, 0, 0, 0, -1},
        {"Warrior with a Staff picks a Short Sword", Warrior, 4, 1, W, 5, [](Character& c) { c.pmelee = 1; },
         "Short Sword", 3, 8, -1, 0, 0},
        {"Wizard's ranged staff is credited against his ranged weapon", Wizard, 3, 2, W, 2,
         [](Character& c) { c.pranged = 2; c.pmelee = 9; }, "Thunder Staff", 4, 24, -1, 0, -1},
        {"armour is credited against the armour worn", Rogue, 2, 2, A, 4, [](Character& c) { c.parmor = 3; },
         "Studded Leather", 5, 36, -1, 0, 0},
        {"a Rogue may not wear Mithril Mail", Rogue, 2, 2, A, 5, none, "Mithril Mail", 7, 0, 0, 0, 0},
        {"a Wizard of level 2 is too low for Rock Skin", Wizard, 2, 1, M, 3, none, "Rock Skin Spell", 3, 0, -1, -1, 0},
        {"a shield spell is credited against the shield spell", Wizard, 5, 1, M, 2, [](Character& c) { c.pdefspell = 1; c.poffspell = 4; },
         "Hard Skin Spell", 2, 10, -1, 0, 0},
        {"an attack spell against the attack spell", Wizard, 5, 1, M, 6, [](Character& c) { c.pdefspell = 4; c.poffspell = 1; },
         "Lightning Spell", 2, 10, -1, 0, 0},
        {"a Ranger may never use Rock Skin", Ranger, 9, 1, M, 3, none, "Rock Skin Spell", 3, 0, 0, 0, 0},
        {"a Ranger of level 1 is too low for Thick Skin", Ranger, 1, 1, M, 1, none, "Thick Skin Spell", 1, 0, -1, -1, 0},
        {"a Red 6-Pack counts twice a potion's value", Warrior, 1, 1, P, 5, [](Character& c) { c.predpot = 5; c.pmelee = 6; },
         "Red 6-Pack", 2, 0, -1, 0, 0},
        {"a single Red Potion", Warrior, 1, 1, P, 1, [](Character& c) { c.predpot = 5; }, "Red Potion", 1, 0, -1, 0, 0},
    };
    for (const PickRow& r : rows) {
        SCOPED_TRACE(r.what);
        Character pc = character(r.pclass, r.level, 100);
        // The carried items are set after character() so they replace its defaults.
        r.carries(pc);
        ShopState shop = shopOf(i16(r.tier), r.category);
        pickItem(shop, pc, r.slot);
        EXPECT_EQ(shop.buyname, QString::fromLatin1(r.buyname));
        EXPECT_EQ(shop.buyvalue, r.buyvalue);
        EXPECT_EQ(shop.buycredit, r.buycredit);
        EXPECT_EQ(shop.buyallowed, r.buyallowed);
        EXPECT_EQ(shop.buytoolow, r.buytoolow);
        EXPECT_EQ(shop.buyranged, r.buyranged);
    }
}

// buypotcount is what the colour's counter would become: carried plus 1 for a single or plus 6 for
// a six-pack, so red gives 5 + 6 = 11. It may exceed buypotmax, because room is judged later by
// judgePurchase. A six-pack's buyvalue is 2, although its list value is 1.
TEST(ShopPick, PotionsCountWhatWouldBeCarriedOfTheirColour)
{
    struct Row {
        int slot, value, potmax, potcount;
    } rows[] = {
        {1, 1, 4, 6},  // red: 5 carried, capacity 4
        {5, 2, 4, 11},
        {2, 1, 7, 1},  // blue: none carried, capacity 7
        {6, 2, 7, 6},
        {3, 1, 8, 3},  // green: 2 of 8
        {7, 2, 8, 8},
        {4, 1, 9, 10}, // black: 9 of 9
        {8, 2, 9, 15},
    };
    // The red capacity is never set here, so the 4 in the red rows is character()'s default. Blue
    // has no potions carried.
    Character pc = character(Warrior, 1, 100);
    pc.predpot = 5;
    pc.pbluemax = 7;
    pc.pgreenpot = 2;
    pc.pgreenmax = 8;
    pc.pblackpot = 9;
    pc.pblackmax = 9;
    // Each row gets a fresh shop, so no pending purchase carries over from the previous row.
    for (const Row& r : rows) {
        ShopState shop = shopOf(1, P);
        pickItem(shop, pc, r.slot);
        EXPECT_EQ(shop.buyvalue, r.value) << "slot " << r.slot;
        EXPECT_EQ(shop.buypotmax, r.potmax) << "slot " << r.slot;
        EXPECT_EQ(shop.buypotcount, r.potcount) << "slot " << r.slot;
        EXPECT_EQ(shop.buypotslot, r.slot);
        EXPECT_EQ(shop.buycredit, 0);
    }
}

// toPay goes negative on a downgrade, so it is signed.
struct VerdictRow {
    const char* what;
    int pclass, level;
    i32 gold;
    i16 category;
    int slot;
    std::function<void(Character&)> carries;
    Verdict verdict;
    i32 buycost;
    long long toPay;
};

// The first four rows trace the Short Sword at level 4: list 10 × 4 × 9 = 360 and credit 8, so
// buycost shows 352 and amountToPay takes 360 − 2 × 8 = 344. Gold of 343 is ShortOnCash, exactly
// 344 is Plain, and more is Credit. The downgrade pays 90 − 2 × 72 = −54 and is Credit with no
// gold. Room counts carried plus adds against the colour's max: 4 + 6 > 9 is NoRoom, while 3 + 6 =
// 9 fits. Refusal is judged before cash, and cash before room.
TEST(Merchant, JudgesAPurchaseByClassLevelGoldAndRoom)
{
    const auto none = [](Character&) {};
    const auto staff = [](Character& c) { c.pmelee = 1; };
    const VerdictRow rows[] = {
        // the Short Sword at level 4 for a Staff: list 360, credit 8, shown 352, paid 344
        {"too little gold for the trade-in", Warrior, 4, 200, W, 5, staff, Verdict::ShortOnCash, 352, 344},
        {"one gold short", Warrior, 4, 343, W, 5, staff, Verdict::ShortOnCash, 352, 344},
        {"exactly the gold to pay", Warrior, 4, 344, W, 5, staff, Verdict::Plain, 352, 344},
        {"more than enough", Warrior, 4, 400, W, 5, staff, Verdict::Credit, 352, 344},
        {"a downgrade", Warrior, 1, 0, W, 5, [](Character& c) { c.pmelee = 6; }, Verdict::Credit, 18, -54},
        {"a potion with no room", Warrior, 1, 100, P, 1, [](Character& c) { c.predpot = 4; }, Verdict::NoRoom, 10, 10},
        {"a potion with room for one", Warrior, 1, 100, P, 1, [](Character& c) { c.predpot = 3; }, Verdict::Credit, 10, 10},
        {"a 6-pack with room for five", Warrior, 1, 100, P, 5, [](Character& c) { c.predmax = 9; c.predpot = 4; },
         Verdict::NoRoom, 40, 40},
        {"a 6-pack with room for six", Warrior, 1, 100, P, 5, [](Character& c) { c.predmax = 9; c.predpot = 3; },
         Verdict::Credit, 40, 40},
        {"cash is judged before room", Warrior, 1, 5, P, 1, [](Character& c) { c.predpot = 4; }, Verdict::ShortOnCash, 10, 10},
        {"a Rogue and Chain Mail", Rogue, 3, 5000, A, 6, none, Verdict::Refused, 1080, 1080},
        {"a Ranger too low for Thick Skin", Ranger, 1, 5000, M, 1, none, Verdict::TooLow, 10, 10},
        {"a class refusal is judged before gold", Wizard, 1, 0, W, 8, none, Verdict::Refused, 360, 360},
    };
    for (const VerdictRow& r : rows) {
        SCOPED_TRACE(r.what);
        Character pc = character(r.pclass, r.level, r.gold);
        r.carries(pc);
        // Every row buys from the tier 1 stock.
        ShopState shop = shopOf(1, r.category);
        pickItem(shop, pc, r.slot);
        EXPECT_EQ(judgePurchase(shop, pc), r.verdict);
        EXPECT_EQ(shop.buycost, r.buycost);
        EXPECT_EQ(amountToPay(shop), r.toPay);
        // Only Credit and Plain let a purchase go through.
        EXPECT_EQ(canBuy(r.verdict), r.verdict == Verdict::Credit || r.verdict == Verdict::Plain);
    }
}

// pickItem leaves buyallowed set for a TooLow item. judgePurchase then clears it, so the refusal
// holds for the rest of this purchase.
TEST(Merchant, AnItemTooHighForTheLevelIsRefusedFromThenOn)
{
    Character pc = character(Ranger, 1, 100);
    ShopState shop = shopOf(1, M);
    pickItem(shop, pc, 1);
    EXPECT_EQ(shop.buyallowed, kTrue);
    EXPECT_EQ(judgePurchase(shop, pc), Verdict::TooLow);
    EXPECT_EQ(shop.buyallowed, kFalse);
}

// A Warrior of level 4 with 400 gold and a Staff pays the Short Sword's 360 less 2 × 8, leaving
// 400 − 344 = 56. buy puts the value 3 and the name in the melee slot, sets shopreturn, and resets
// the credit, the ranged flag and the allowed flag.
TEST(Merchant, YesTakesTheListPriceLessTwiceTheCredit)
{
    Character pc = character(Warrior, 4, 400);
    pc.pmelee = 1;
    pc.pmeleename = QStringLiteral("Staff");
    ShopState shop = shopOf(1, W);
    pickItem(shop, pc, 5);
    ASSERT_EQ(judgePurchase(shop, pc), Verdict::Credit);
    buy(shop, pc);
    EXPECT_EQ(pc.pgold, 56);
    EXPECT_EQ(pc.pmelee, 3);
    EXPECT_EQ(pc.pmeleename, "Short Sword");
    EXPECT_EQ(pc.patk, 0) << "the ratings wait for the character view";
    EXPECT_EQ(pc.shopreturn, kTrue);
    EXPECT_EQ(shop.buycredit, 0);
    EXPECT_EQ(shop.buyranged, kFalse);
    EXPECT_EQ(shop.buyallowed, kTrue);
}

// The amount to pay here is −54, yet gold stays at 100: buy takes nothing when the amount is below
// zero and gives nothing back.
TEST(Merchant, ADowngradeIsFreeAndPaysNothingBack)
{
    Character pc = character(Warrior, 1, 100);
    pc.pmelee = 6;
    ShopState shop = shopOf(1, W);
    pickItem(shop, pc, 5);
    ASSERT_EQ(judgePurchase(shop, pc), Verdict::Credit);
    ASSERT_LT(shop.buycost, shop.buycredit);
    buy(shop, pc);
    EXPECT_EQ(pc.pgold, 100);
    EXPECT_EQ(pc.pmelee, 3);
}

// Tier 2's Battle Axe, value 10, lists at 10 × 40 × 100 = 40000 at level 40, leaving 50000 −
// 40000.
TEST(Merchant, PricesPastSixteenBitsStayWhole)
{
    // Eclipse's Battle Axe at level 40: 40000 gold, which 16 bits would have made negative
    Character pc = character(Warrior, 40, 50000);
    ShopState shop = shopOf(2, W);
    pickItem(shop, pc, 8);
    EXPECT_EQ(judgePurchase(shop, pc), Verdict::Credit);
    EXPECT_EQ(shop.buycost, 40000);
    buy(shop, pc);
    EXPECT_EQ(pc.pgold, 10000);
    EXPECT_EQ(pc.pmeleename, "Battle Axe");

    // and the trade-in of that axe for Full Plate over a Full Plate at level 200
    Character rich = character(Warrior, 200, 1000000);
    // At level 200: list 200000, credit 10² × 2 × 200 = 40000, buycost 160000, and 200000 − 2 ×
    // 40000 = 120000 is paid.
    rich.parmor = 10;
    ShopState plate = shopOf(2, A);
    pickItem(plate, rich, 8);
    EXPECT_EQ(plate.buycredit, 40000);
    EXPECT_EQ(judgePurchase(plate, rich), Verdict::Credit);
    EXPECT_EQ(plate.buycost, 160000);
    buy(plate, rich);
    EXPECT_EQ(rich.pgold, 1000000 - 120000);
}

// Each row reads the counter and the name that its category writes. Potions add to the colour's
// counter rather than set it (black 1 + 1 = 2, green 1 + 6 = 7), and the name goes to potname at
// slot − 1.
TEST(Merchant, YesPutsEachCategoryIntoItsSlot)
{
    struct Row {
        const char* what;
        int pclass;
        i16 category;
        int slot;
        std::function<QString(const Character&)> got;
        const char* expected;
    } rows[] = {
        {"melee", Warrior, W, 6, [](const Character& c) { return QString::number(c.pmelee) + c.pmeleename; }, "4Long Sword"},
        {"ranged", Rogue, W, 3, [](const Character& c) { return QString::number(c.pranged) + c.prangedname; }, "2Throwing Daggers"},
        {"armour", Warrior, A, 3, [](const Character& c) { return QString::number(c.parmor) + c.parmorname; }, "3Leather"},
        {"shield spell", Wizard, M, 1, [](const Character& c) { return QString::number(c.pdefspell) + c.pdefspellname; }, "1Thick Skin Spell"},
        {"attack spell", Wizard, M, 5, [](const Character& c) { return QString::number(c.poffspell) + c.poffspellname; }, "1Fireball Spell"},
        {"a black potion", Ranger, P, 4, [](const Character& c) { return QString::number(c.pblackpot) + c.potname[3]; }, "2Black Potion"},
        {"a green 6-pack", Rogue, P, 7, [](const Character& c) { return QString::number(c.pgreenpot) + c.potname[6]; }, "7Green 6-Pack"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Character pc = character(r.pclass, 1, 1000);
        // The carried potions and the green max of 8 let the potion rows show addition and let the
        // six-pack fit. The other rows are unaffected.
        pc.pblackpot = 1;
        pc.pgreenpot = 1;
        pc.pgreenmax = 8;
        ShopState shop = shopOf(1, r.category);
        pickItem(shop, pc, r.slot);
        ASSERT_TRUE(canBuy(judgePurchase(shop, pc)));
        // The amount is read before buy, and buy must take exactly that much.
        const i32 paid = i32(amountToPay(shop));
        buy(shop, pc);
        EXPECT_EQ(r.got(pc), QString::fromLatin1(r.expected));
        EXPECT_EQ(pc.pgold, 1000 - paid);
    }
}

// A Wizard of level 1 with a ranged value of 2 picks the Fireball Staff, which sets a credit of 2²
// × 2 × 1 = 8 and the ranged flag. The other flags are then forced to odd values so that cancel
// must reset each one, while the character keeps his weapon and gold and shopreturn is set.
TEST(Merchant, CancelForgetsThePurchase)
{
    Character pc = character(Wizard, 1, 100);
    pc.pranged = 2;
    ShopState shop = shopOf(1, W);
    pickItem(shop, pc, 2);
    ASSERT_EQ(shop.buycredit, 8);
    ASSERT_EQ(shop.buyranged, kTrue);
    shop.buytoolow = kTrue;
    shop.buyallowed = kFalse;
    shop.buypotmax = 4;
    cancel(shop, pc);
    EXPECT_EQ(shop.buycredit, 0);
    EXPECT_EQ(shop.buyranged, kFalse);
    EXPECT_EQ(shop.buytoolow, kFalse);
    EXPECT_EQ(shop.buyallowed, kTrue);
    EXPECT_EQ(shop.buypotmax, 0);
    EXPECT_EQ(pc.shopreturn, kTrue);
    EXPECT_EQ(pc.pranged, 2);
    EXPECT_EQ(pc.pgold, 100);
}

// An offer is made only to a class that cannot use the colour, and only while shopreturn is clear.
// In the offered rows the price is 5 × level × potions carried: a Warrior of level 2 with 3 blue
// potions gets 30. The wording and the ending differ by class.
TEST(Merchant, BuysThePotionsAClassCannotUseOncePerVisit)
{
    struct Row {
        int pclass, level;
        std::function<void(Character&)> carries;
        bool offered;
        // Points to the counter that sell must empty; it is null where no offer is made.
        i16 Character::*sold;
        const char* offer;
        const char* ending;
        i32 price;
    } rows[] = {
        {Warrior, 2, [](Character& c) { c.pbluepot = 3; }, true, &Character::pbluepot,
         "I see you have Blue Potions you can't use... I'll buy it.", " gold pieces...", 30},
        {Wizard, 3, [](Character& c) { c.pgreenpot = 1; }, true, &Character::pgreenpot,
         "I see you have Green Potions you can't use... I'll buy it.", " gold pieces!", 15},
        {Ranger, 1, [](Character& c) { c.pbluepot = 4; }, true, &Character::pbluepot,
         "I see you have a Blue Potion, I'm buying!", " gold pieces!", 20},
        {Rogue, 5, [](Character& c) { c.pbluepot = 2; }, true, &Character::pbluepot,
         "I see you have a Blue Potion you can't use... I'll buy it!", " gold pieces!", 50},
        {Warrior, 2, [](Character& c) { c.pgreenpot = 3; }, false, nullptr, "", "", 0},
        {Wizard, 2, [](Character& c) { c.pbluepot = 3; }, false, nullptr, "", "", 0},
        {Warrior, 2, [](Character& c) { c.pbluepot = 3; c.shopreturn = kTrue; }, false, nullptr, "", "", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.offer);
        Character pc = character(r.pclass, r.level, 100);
        r.carries(pc);
        const auto offer = sellOffer(pc);
        ASSERT_EQ(offer.has_value(), r.offered) << "class " << r.pclass;
        if (!offer) continue;
        EXPECT_STREQ(offer->offer, r.offer);
        EXPECT_STREQ(offer->ending, r.ending);
        EXPECT_EQ(offer->price, r.price);

        ShopState shop = shopOf(1, P);
        // sell pays shop.sellprice, which is set here as the offer gives it. The credit of 8 is
        // there to show that sell clears it.
        shop.sellprice = offer->price;
        shop.buycredit = 8;
        sell(shop, pc);
        EXPECT_EQ(pc.pgold, 100 + r.price);
        EXPECT_EQ(pc.*r.sold, 0);
        // Both the blue and the green max return to 4, whichever colour was sold.
        EXPECT_EQ(pc.pbluemax, 4);
        EXPECT_EQ(pc.pgreenmax, 4);
        EXPECT_EQ(pc.shopreturn, kTrue);
        EXPECT_EQ(shop.buycredit, 0);
        EXPECT_FALSE(sellOffer(pc).has_value()) << "once per visit";
    }
}

} // namespace
} // namespace dusk::shop
