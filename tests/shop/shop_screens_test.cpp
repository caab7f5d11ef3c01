// The shop and the merchant on real widgets: the categories, a purchase of each kind, a
// downgrade, every refusal, the once-per-visit offer for unusable potions, and the merchant's
// own close button.
#include "../common/declineddialogs.h"
#include "app/screens.h"
#include "game/forms.h"
#include "game/game.h"
#include "widgets/dialogs.h"
#include "widgets/picturebox.h"
#include "system/random.h"
#include "sound/soundoutput.h"
#include "shopper.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace dusk {
namespace {

using namespace shopper;

// Each test gets a fresh Game. dialogs, random and sound are declared before game, so they are
// constructed before it and destroyed after it.
struct ShopScreens : ::testing::Test {
    DeclinedDialogs dialogs;
    GameRandom random;
    RecordingSoundOutput sound;
    Game game{Services{dialogs, random, sound, QCoreApplication::applicationDirPath(), true}};

    // Runs before each test, so the screens are defined before the first show.
    void SetUp() override { defineScreens(game); }
    // Closes every screen and lets the deferred deletions run before the fixture's members are
    // destroyed.
    void TearDown() override
    {
        game.screens.closeAll();
        settle();
    }
    // The second call names DeferredDelete, so objects queued with deleteLater are destroyed now
    // rather than waiting for an event loop.
    static void settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A character standing in a town, as the town leaves it.
    void arrive(int pclass, int level, i32 gold, i16 tier = 1)
    {
        // Replaces the whole character, so nothing from an earlier row carries over.
        Character& pc = game.pc;
        pc = character(pclass, level, gold);
        // A clear shopreturn means the offer for unusable potions is still open this visit. Tests
        // that buy set it to kTrue to skip the offer.
        pc.intown = kTrue;
        pc.shopreturn = kFalse;
        // The tier selects which town's stock the shop shows.
        game.travel.tier = tier;
    }

    Screen* openShop()
    {
        // EXPECT rather than ASSERT, since the function returns a value. takeLines discards any
        // sound from opening, so later checks see only the purchase's sound.
        Screen* shop = game.screens.show(forms::Shop);
        EXPECT_NE(shop, nullptr);
        sound.takeLines();
        return shop;
    }

    template <typename W = QWidget>
    W* control(FormName form, const char* name)
    {
        // Failures are recorded with ADD_FAILURE and nullptr is returned, because gtest's ASSERT
        // cannot be used in a function that returns a value.
        Screen* screen = game.screens.find(form);
        if (!screen) ADD_FAILURE() << form.latin1() << " is not open";
        W* w = screen ? screen->findChild<W*>(QString::fromLatin1(name)) : nullptr;
        if (screen && !w) ADD_FAILURE() << form.latin1() << " has no " << name;
        return w;
    }

    QString caption(FormName form, const char* name)
    {
        // Only buttons and labels have a caption here; anything else yields a text that no
        // expected caption matches.
        QWidget* w = control(form, name);
        if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        return QStringLiteral("(no caption)");
    }

    // Clicks as the player would: the button must be reachable, enabled and on top at its centre.
    void click(FormName form, const char* name)
    {
        Screen* screen = game.screens.find(form);
        ASSERT_NE(screen, nullptr) << form.latin1() << " is not open";
        // Each assertion stops the test with the reason the player could not click.
        ASSERT_FALSE(game.screens.blockedByModal(screen)) << form.latin1() << " is behind a modal screen";
        auto* button = screen->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisibleTo(screen)) << name << " is hidden";
        ASSERT_TRUE(button->isEnabled()) << name << " is disabled";
        // The widget at the button's centre must be the button itself. This catches the Sell
        // button lying over OK and Cancel during the offer.
        EXPECT_EQ(screen->childAt(button->mapTo(screen, button->rect().center())), button) << name << " is covered";
        button->click();
        // Events raised by the click, closes included, are processed before the next check.
        settle();
    }

    // Picks a category and an item of the shop.
    void pick(const char* category, const char* item)
    {
        // The category button loads the lists first, and then the item button opens the merchant,
        // which must be modal over the shop.
        click(forms::Shop, category);
        click(forms::Shop, item);
        ASSERT_TRUE(game.screens.isOpen(forms::ShopDialog));
        ASSERT_TRUE(game.screens.isModal(game.screens.find(forms::ShopDialog)));
    }

    // OKButton is the merchant's Yes.
    bool yesEnabled() { return control(forms::ShopDialog, "OKButton")->isEnabled(); }
};

TEST_F(ShopScreens, OpensOnThePotionsWithAFreshPurchase)
{
    // A stale credit of 72 and a cleared allowed flag are both reset on opening. The shop also
    // clears intown and starts on the potions (shopcat 4), with Command1–8 showing the items and
    // Image1–8 their pictures.
    arrive(Warrior, 1, 100);
    game.shop.buycredit = 72;
    game.shop.buyallowed = kFalse;
    Screen* shop = openShop();
    EXPECT_EQ(shop->windowTitle(), "Equipment Shop");
    EXPECT_EQ(shop->size(), QSize(517, 379));
    EXPECT_EQ(game.pc.intown, kFalse);
    EXPECT_EQ(game.shop.shopcat, 4);
    EXPECT_EQ(game.shop.buycredit, 0);
    EXPECT_EQ(game.shop.buyallowed, kTrue);
    const char* potions[] = {"Red Potion", "Blue Potion", "Green Potion", "Black Potion",
                             "Red 6-Pack", "Blue 6-Pack", "Green 6-Pack", "Black 6-Pack"};
    for (int k = 1; k <= 8; ++k) {
        const QByteArray button = "Command" + QByteArray::number(k), image = "Image" + QByteArray::number(k);
        EXPECT_EQ(caption(forms::Shop, button.constData()), QString::fromLatin1(potions[k - 1]));
        EXPECT_EQ(control<PictureBox>(forms::Shop, image.constData())->pictureName(), "potion1");
    }

    // whatever was on show at the last visit, the next one starts on the potions again
    click(forms::Shop, "Command10");
    click(forms::Shop, "Command13");
    settle();
    EXPECT_FALSE(game.screens.isOpen(forms::Shop));
    openShop();
    EXPECT_EQ(game.shop.shopcat, 4);
    EXPECT_EQ(caption(forms::Shop, "Command1"), "Red Potion");
}

TEST_F(ShopScreens, EachCategoryShowsTheTownsStockAndPictures)
{
    // Command9 to Command12 select weapons, armour, magic and potions, shopcat 1 to 4. Tier 1 and
    // tier 2 rows show each town's own names and pictures.
    struct Row {
        i16 tier;
        const char* button;
        int shopcat;
        const char* slot1;
        const char* slot8;
        const char* pictures[8];
    } rows[] = {
        {1, "Command9", 1, "Staff", "2-Headed Axe",
         {"staff1", "magicstaff1", "daggers1", "bow1", "short1", "longsword1", "twohander1", "axe1"}},
        {2, "Command9", 1, "War Staff", "Battle Axe",
         {"staff1", "magicstaff2", "daggers1", "bow2", "short1", "longsword2", "twohander1", "axe2"}},
        {1, "Command10", 2, "Cape", "Plate Mail",
         {"cloak1", "robe1", "leather1", "xleather1", "banded1", "chain1", "ringmail1", "plate1"}},
        {2, "Command10", 2, "Hooded Cloak", "Full Plate",
         {"cloak2", "robe1", "leather1", "xleather2", "banded1", "chain1", "ringmail1", "plate2"}},
        {2, "Command11", 3, "Thick Skin Spell", "Storm Strike Spell",
         {"scroll1", "scroll1", "book1", "book1", "scroll1", "scroll1", "book1", "book1"}},
        {1, "Command12", 4, "Red Potion", "Black 6-Pack",
         {"potion1", "potion1", "potion1", "potion1", "potion1", "potion1", "potion1", "potion1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.button) + " in town " + std::to_string(r.tier));
        arrive(Warrior, 1, 100, r.tier);
        openShop();
        click(forms::Shop, "Command11"); // something else first
        // The row's button must replace the magic lists; for the magic row it reloads them.
        click(forms::Shop, r.button);
        EXPECT_EQ(game.shop.shopcat, r.shopcat);
        EXPECT_EQ(caption(forms::Shop, "Command1"), QString::fromLatin1(r.slot1));
        EXPECT_EQ(caption(forms::Shop, "Command8"), QString::fromLatin1(r.slot8));
        for (int k = 1; k <= 8; ++k) {
            const QByteArray image = "Image" + QByteArray::number(k);
            EXPECT_EQ(control<PictureBox>(forms::Shop, image.constData())->pictureName(),
                      QString::fromLatin1(r.pictures[k - 1]))
                << image.constData();
        }
        // Closed and settled so that the next row opens a new shop.
        game.screens.close(forms::Shop);
        settle();
    }
}

TEST_F(ShopScreens, APurchaseOfEachKindGoesIntoItsSlotForItsPrice)
{
    // Each cost is 10 × level × value² less the credit: Banded Mail for a Ranger of level 2 is 10
    // × 2 × 25 = 500, exactly his gold. The ranged Fireball Staff shows a credit of 0 even though
    // a Staff is carried, because the Staff is in the melee slot.
    struct Row {
        const char* what;
        int pclass, level;
        i32 gold;
        const char* category;
        const char* item;
        const char* credit;
        const char* cost;
        std::function<QString(const Character&)> got;
        const char* expected;
        i32 goldAfter;
    } rows[] = {
        {"a Short Sword for a Staff", Warrior, 4, 400, "Command9", "Command5", "8", "352",
         [](const Character& c) { return QString::number(c.pmelee) + c.pmeleename; }, "3Short Sword", 56},
        {"a ranged staff", Wizard, 1, 100, "Command9", "Command2", "0", "40",
         [](const Character& c) { return QString::number(c.pranged) + c.prangedname; }, "2Fireball Staff", 60},
        {"armour", Ranger, 2, 500, "Command10", "Command5", "0", "500",
         [](const Character& c) { return QString::number(c.parmor) + c.parmorname; }, "5Banded Mail", 0},
        {"a shield spell", Wizard, 3, 370, "Command11", "Command3", "0", "270",
         [](const Character& c) { return QString::number(c.pdefspell) + c.pdefspellname; }, "3Rock Skin Spell", 100},
        {"an attack spell", Wizard, 1, 100, "Command11", "Command6", "0", "40",
         [](const Character& c) { return QString::number(c.poffspell) + c.poffspellname; }, "2Lightning Spell", 60},
        {"a 6-pack", Rogue, 1, 100, "Command12", "Command7", "0", "40",
         [](const Character& c) { return QString::number(c.pgreenpot) + c.potname[6]; }, "6Green 6-Pack", 60},
        {"a single potion", Warrior, 2, 100, "Command12", "Command1", "0", "20",
         [](const Character& c) { return QString::number(c.predpot) + c.potname[0]; }, "1Red Potion", 80},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        arrive(r.pclass, r.level, r.gold);
        // Every row carries a Staff in the melee slot, so only melee picks get its credit. The
        // green max of 6 lets a six-pack fit from empty.
        game.pc.pmelee = 1;
        game.pc.pmeleename = QStringLiteral("Staff");
        game.pc.pgreenmax = 6;
        game.pc.shopreturn = kTrue; // the offer for potions has been made
        openShop();
        pick(r.category, r.item);
        const QString name = game.shop.buyname;
        // Label1 greets by class name and item, Label9 shows the credit, Label7 the cost, Label5
        // the gold before paying, and Label2 asks the question.
        EXPECT_EQ(caption(forms::ShopDialog, "Label1"),
                  QStringLiteral("I see you are an up and coming %1, Newbie!    And you're looking to buy the %2...")
                      .arg(game.pc.pclassname, name));
        EXPECT_EQ(caption(forms::ShopDialog, "Label9"), QString::fromLatin1(r.credit));
        EXPECT_EQ(caption(forms::ShopDialog, "Label7"), QString::fromLatin1(r.cost));
        EXPECT_EQ(caption(forms::ShopDialog, "Label5"), QString::number(game.pc.pgold));
        EXPECT_EQ(caption(forms::ShopDialog, "Label2"), QStringLiteral("Well, are ya gonna buy the %1?").arg(name));
        click(forms::ShopDialog, "OKButton");
        EXPECT_FALSE(game.screens.isOpen(forms::ShopDialog));
        EXPECT_TRUE(game.screens.isOpen(forms::Shop));
        EXPECT_EQ(r.got(game.pc), QString::fromLatin1(r.expected));
        EXPECT_EQ(game.pc.pgold, r.goldAfter);
        // The only sound of a purchase is the pay wave, recorded as one line.
        EXPECT_EQ(sound.takeLines(), QStringList{R"(wave \sound\pay.wav)"});
        game.screens.close(forms::Shop);
        settle();
    }
}

TEST_F(ShopScreens, ADowngradeCostsNothing)
{
    // A Warrior of level 1 trades a 2-Headed Axe for a Short Sword, a credit of 6² × 2 × 1 = 72
    // against a list of 90. Label7 reads No charge! rather than 18, because 90 − 2 × 72 is below
    // zero, and gold stays at 100.
    arrive(Warrior, 1, 100);
    game.pc.pmelee = 6;
    game.pc.pmeleename = QStringLiteral("2-Headed Axe");
    game.pc.shopreturn = kTrue;
    openShop();
    pick("Command9", "Command5");
    EXPECT_EQ(caption(forms::ShopDialog, "Label9"), "72");
    EXPECT_EQ(caption(forms::ShopDialog, "Label7"), "No charge!");
    EXPECT_EQ(caption(forms::ShopDialog, "Label3"), "I do give some credit if you are here to Upgrade.");
    click(forms::ShopDialog, "OKButton");
    EXPECT_EQ(game.pc.pgold, 100);
    EXPECT_EQ(game.pc.pmeleename, "Short Sword");
    EXPECT_EQ(sound.takeLines(), QStringList{R"(wave \sound\pay.wav)"}) << "paid or not, the coins ring";
}

TEST_F(ShopScreens, TheMerchantRefusesWhatCannotBeBought)
{
    // Each refusal disables Yes and shows its remark in Label3. Label2 still asks the question
    // when the class may use the item and only cash or room is short, but it is blank for a class
    // refusal or too low a level.
    struct Row {
        const char* what;
        int pclass, level;
        i32 gold;
        std::function<void(Character&)> carries;
        const char* category;
        const char* item;
        const char* remark;
        bool question;
    } rows[] = {
        {"short on cash", Warrior, 4, 200, [](Character& c) { c.pmelee = 1; }, "Command9", "Command5",
         "You appear to be a little short on cash...", true},
        {"no room for a potion", Warrior, 1, 100, [](Character& c) { c.predpot = 4; }, "Command12", "Command1",
         "You don't have enough Room for a Red Potion...", true},
        {"no room for six", Warrior, 1, 100, [](Character& c) { c.pblackpot = 0; c.pblackmax = 5; }, "Command12",
         "Command8", "You don't have enough Room for a Black 6-Pack...", true},
        {"a Rogue and Chain Mail", Rogue, 1, 5000, [](Character&) {}, "Command10", "Command6",
         "A Rogue cannot use the Chain Mail...", false},
        {"a Ranger too low for Thick Skin", Ranger, 1, 5000, [](Character&) {}, "Command11", "Command1",
         "You can't use this yet, Newbie...", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        arrive(r.pclass, r.level, r.gold);
        // shopreturn is set so that the potion offer cannot take the place of the usual dialog.
        game.pc.shopreturn = kTrue;
        r.carries(game.pc);
        const Character before = game.pc;
        openShop();
        pick(r.category, r.item);
        EXPECT_EQ(caption(forms::ShopDialog, "Label3"), QString::fromLatin1(r.remark));
        EXPECT_FALSE(yesEnabled());
        EXPECT_EQ(caption(forms::ShopDialog, "Label2").startsWith("Well, are ya gonna buy the "), r.question);
        if (!r.question) {
            EXPECT_EQ(caption(forms::ShopDialog, "Label2"), " ");
        }
        EXPECT_EQ(caption(forms::ShopDialog, "Label5"), QString::number(r.gold));
        click(forms::ShopDialog, "CancelButton");
        EXPECT_FALSE(game.screens.isOpen(forms::ShopDialog));
        Character after = game.pc;
        // Opening the shop clears intown, so that one field is copied back before comparing.
        after.intown = before.intown;
        EXPECT_TRUE(after == before) << "nothing bought, nothing paid";
        // The flags are reset for the next pick, including the buyallowed that judgePurchase
        // clears for too low a level.
        EXPECT_EQ(game.shop.buyallowed, kTrue);
        EXPECT_EQ(game.shop.buytoolow, kFalse);
        // No pay sound, since nothing was paid.
        EXPECT_TRUE(sound.takeLines().isEmpty());
        game.screens.close(forms::Shop);
        settle();
    }
}

TEST_F(ShopScreens, TheExactGoldBuysWithoutARemark)
{
    // 344 is exactly the Short Sword's price over a Staff at level 4 (360 − 2 × 8). That gives the
    // Plain verdict, so Label3 is blank, Yes is enabled, and 0 gold is left.
    arrive(Warrior, 4, 344);
    game.pc.pmelee = 1;
    game.pc.shopreturn = kTrue;
    openShop();
    pick("Command9", "Command5");
    EXPECT_EQ(caption(forms::ShopDialog, "Label3"), " ");
    EXPECT_TRUE(yesEnabled());
    click(forms::ShopDialog, "OKButton");
    EXPECT_EQ(game.pc.pgold, 0);
}

TEST_F(ShopScreens, TheMerchantOffersForUnusablePotionsOncePerVisit)
{
    // A Warrior of level 2 with 3 blue potions and a clear shopreturn makes his first pick of the
    // visit, the Cape, and gets an offer of 5 × 2 × 3 = 30 in place of the purchase. The usual
    // labels are blank, masker is shown, and Sell lies over OK and Cancel, leaving it as the only
    // button to press.
    arrive(Warrior, 2, 100);
    game.pc.pbluepot = 3;
    openShop();
    pick("Command10", "Command1");
    EXPECT_EQ(caption(forms::ShopDialog, "Label1"), "I see you have Blue Potions you can't use... I'll buy it.");
    EXPECT_EQ(caption(forms::ShopDialog, "Label3"), "I'll pay you 30 gold pieces...");
    for (const char* blank : {"Label2", "Label5", "Label7", "Label9"}) EXPECT_EQ(caption(forms::ShopDialog, blank), " ");
    EXPECT_TRUE(control(forms::ShopDialog, "masker")->isVisible());
    Screen* dialog = game.screens.find(forms::ShopDialog);
    for (const char* covered : {"OKButton", "CancelButton"}) {
        QWidget* w = control(forms::ShopDialog, covered);
        EXPECT_EQ(dialog->childAt(w->mapTo(dialog, w->rect().center()))->objectName(), "Sell") << covered;
    }
    click(forms::ShopDialog, "Sell");
    EXPECT_EQ(game.pc.pgold, 130);
    EXPECT_EQ(game.pc.pbluepot, 0);
    EXPECT_EQ(game.pc.pbluemax, 4);
    EXPECT_EQ(game.pc.parmorname, "") << "the picked item is not bought";
    EXPECT_EQ(sound.takeLines(), QStringList{R"(wave \sound\pay.wav)"});

    // more blue potions later in the same visit, even after leaving the shop: no second offer
    game.pc.pbluepot = 2;
    // Leaving and reopening keeps shopreturn set, so the same Cape pick now gets the ordinary
    // question.
    click(forms::Shop, "Command13");
    settle();
    openShop();
    pick("Command10", "Command1");
    EXPECT_EQ(caption(forms::ShopDialog, "Label2"), "Well, are ya gonna buy the Cape?");
    EXPECT_FALSE(control(forms::ShopDialog, "Sell")->isVisible());
    EXPECT_FALSE(control(forms::ShopDialog, "masker")->isVisible());
}

TEST_F(ShopScreens, ACancelledFirstPickEndsTheOffer)
{
    // A Rogue of level 1 with one blue potion is offered 5 gold when he picks the Green Potion.
    arrive(Rogue, 1, 100);
    game.pc.pbluepot = 1;
    openShop();
    click(forms::Shop, "Command12");
    click(forms::Shop, "Command3");
    EXPECT_EQ(caption(forms::ShopDialog, "Label3"), "I'll pay you 5 gold pieces!");
    game.screens.find(forms::ShopDialog)->close(); // the only way past the offer but selling
    settle();
    // Closing the offer still sets shopreturn, but the potion is kept.
    EXPECT_EQ(game.pc.shopreturn, kTrue);
    EXPECT_EQ(game.pc.pbluepot, 1);
    // The shop stays on the potions, so Command3 is again the Green Potion, now with the usual
    // greeting.
    click(forms::Shop, "Command3");
    EXPECT_EQ(caption(forms::ShopDialog, "Label1"),
              "I see you are an up and coming Rogue, Newbie!    And you're looking to buy the Green Potion...");
}

TEST_F(ShopScreens, TheMerchantsCloseButtonActsAsCancel)
{
    // The window's close must clear the pending purchase as Cancel does: the Warrior's Fireball
    // Staff leaves the ranged flag set, and the Short Sword leaves a credit of 8.
    arrive(Warrior, 4, 1000);
    game.pc.pmelee = 1;
    game.pc.shopreturn = kTrue;
    openShop();
    pick("Command9", "Command2"); // a Fireball Staff: ranged, refused, credited nothing
    EXPECT_EQ(game.shop.buyranged, kTrue);
    game.screens.find(forms::ShopDialog)->close();
    settle();
    EXPECT_EQ(game.shop.buyranged, kFalse);
    EXPECT_EQ(game.shop.buyallowed, kTrue);
    EXPECT_EQ(game.pc.pgold, 1000);

    pick("Command9", "Command5"); // the Short Sword over the Staff: credit 8
    ASSERT_EQ(game.shop.buycredit, 8);
    game.screens.find(forms::ShopDialog)->close();
    settle();
    EXPECT_EQ(game.shop.buycredit, 0);

    // so the next pick, a melee weapon, neither goes to the ranged slot nor keeps an old credit
    pick("Command9", "Command6");
    // This is the Long Sword's own credit against the Staff, 1² × 2 × 4 = 8, not a leftover.
    EXPECT_EQ(caption(forms::ShopDialog, "Label9"), "8");
    click(forms::ShopDialog, "OKButton");
    EXPECT_EQ(game.pc.pmeleename, "Long Sword");
    EXPECT_EQ(game.pc.pranged, 0);
    // 10 × 4 × 16 = 640, less 2 × 8.
    EXPECT_EQ(game.pc.pgold, 1000 - (640 - 16));

    pick("Command10", "Command1"); // a Cape, with nothing worn
    // Nothing is in the armour slot, so there is no credit.
    EXPECT_EQ(caption(forms::ShopDialog, "Label9"), "0");
}

TEST_F(ShopScreens, TheMerchantBlocksTheShopUntilHeIsDone)
{
    // While the merchant is open the shop cannot be clicked. Cancel closes him and lifts the
    // block.
    arrive(Warrior, 1, 100);
    game.pc.shopreturn = kTrue;
    Screen* shop = openShop();
    pick("Command12", "Command1");
    EXPECT_TRUE(game.screens.blockedByModal(shop));
    Screen* dialog = game.screens.find(forms::ShopDialog);
    EXPECT_EQ(dialog->windowTitle(), "Merchant");
    EXPECT_EQ(dialog->size(), QSize(465, 300));
    EXPECT_EQ(control<PictureBox>(forms::ShopDialog, "background")->pictureName(), "merchant");
    click(forms::ShopDialog, "CancelButton");
    EXPECT_FALSE(game.screens.blockedByModal(shop));
}

TEST_F(ShopScreens, ViewStatsAndExit)
{
    // pview opens Cview over the shop and sets intown again. Command13 then closes only the shop.
    arrive(Warrior, 1, 100);
    openShop();
    EXPECT_EQ(game.pc.intown, kFalse);
    click(forms::Shop, "pview");
    EXPECT_EQ(game.pc.intown, kTrue);
    EXPECT_TRUE(game.screens.isOpen(forms::Cview));
    EXPECT_TRUE(game.screens.isOpen(forms::Shop));
    click(forms::Shop, "Command13");
    settle();
    EXPECT_FALSE(game.screens.isOpen(forms::Shop));
    EXPECT_TRUE(game.screens.isOpen(forms::Cview));
    EXPECT_EQ(game.pc.intown, kTrue) << "leaving the shop changes nothing else";
}

} // namespace
} // namespace dusk
