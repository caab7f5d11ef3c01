// The screen registry: loading at each showing, raising an open screen, modality, and the end of
// the program when the last screen has closed.
#include "../common/declineddialogs.h"
#include "game/forms.h"
#include "game/game.h"
#include "pictures/pictures.h"
#include "access/accessibility.h"
#include "widgets/clicklabel.h"
#include "widgets/dialogs.h"
#include "widgets/gametimer.h"
#include "widgets/picturebox.h"
#include "widgets/playerinput.h"
#include "system/random.h"
#include "widgets/screen.h"
#include "sound/soundoutput.h"
#include "app/screens.h"
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// A screen that adds one to a counter owned by the fixture each time it loads, so tests can tell a
// fresh showing, which loads again, from the raising of an open screen, which does not.
class CountingScreen final : public Screen {
public:
    // The counter is held by reference, so it must outlive every screen made with it; TearDown
    // closes every screen and delivers the pending deletions while the fixture's counters still
    // exist.
    CountingScreen(ScreenRegistry& r, FormName form, int& loads) : Screen(r, form), loads_(loads)
    {
        // ScreensHaveAFixedSize expects exactly this size as both the minimum and the maximum of
        // the shown screen.
        resize(200, 100);
        // The '&' gives the caption an access key, and the button gives the screen one focusable
        // control.
        auto* button = new QPushButton(QStringLiteral("&Go"), this);
        button->setObjectName("Go");
        button->setGeometry(10, 10, 80, 25);
        // Called last, once every child control exists, as every panel in this file does.
        prepareControls();
    }
    // Each call is one loading, and the tests compare the count with the number of fresh showings.
    void load() override { ++loads_; }

private:
    int& loads_;
};

// Nowhere is never defined with the registry, so showing it must fail.
constexpr FormName A{"A"}, B{"B"}, Nowhere{"Nowhere"};

// A registry with two defined screens whose loads are counted, and a count of how often it reports
// that no screen is left.
struct Registry : ::testing::Test {
    ScreenRegistry screens;
    int loadsA = 0, loadsB = 0;
    int ends = 0;

    void SetUp() override
    {
        // Each factory builds a new screen bound to this fixture's registry and its own counter,
        // so every fresh showing adds one to loadsA or loadsB.
        screens.define(A, [this] { return new CountingScreen(screens, A, loadsA); });
        screens.define(B, [this] { return new CountingScreen(screens, B, loadsB); });
        // ends counts the signals that stand for the end of the program; each test checks how many
        // have come.
        QObject::connect(&screens, &ScreenRegistry::noScreensLeft, [this] { ++ends; });
    }
    void TearDown() override
    {
        // Closing leaves screens waiting for deletion, and settle deletes them so no screen
        // survives into the next test.
        screens.closeAll();
        settle();
    }
    static void settle()
    {
        // Sends every posted event first, then asks for DeferredDelete events by name, because the
        // call without a type does not run deferred deletions.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(Registry, ShowingAnOpenScreenOnlyRaisesIt)
{
    Screen* a = screens.show(A);
    screens.show(B);
    // openScreens() lists the most recently shown or raised screen first, so B leads right after
    // its showing.
    EXPECT_EQ(screens.openScreens().first()->formName(), "B");
    // A second show of an open screen returns the same object, so nothing new is built.
    EXPECT_EQ(screens.show(A), a);
    EXPECT_EQ(loadsA, 1) << "not loaded again";
    EXPECT_EQ(screens.openScreens().first()->formName(), "A");
}

TEST_F(Registry, AClosedScreenLoadsAfreshAtItsNextShowing)
{
    screens.show(A);
    screens.show(B);
    screens.close(A);
    // Closing a screen that is already closed must not load anything, fail or fire noScreensLeft.
    screens.close(A); // harmless when it is not open
    settle();
    // A is closed while B stays open, so ends remains 0.
    EXPECT_FALSE(screens.isOpen(A));
    EXPECT_NE(screens.show(A), nullptr);
    EXPECT_EQ(loadsA, 2);
    EXPECT_EQ(ends, 0);
}

TEST_F(Registry, TheProgramEndsOnlyWhenTheHandlerLeavesNoScreen)
{
    // A handler closes the only open screen and then shows another: the count of open screens is
    // zero between the two calls, yet no end may follow.
    screens.show(A);
    // a handler that closes every screen and then opens another: never without a screen at its end
    screens.close(A);
    screens.show(B);
    // Deferred work runs here, and since B is open by now, no end is signalled.
    settle();
    EXPECT_EQ(ends, 0);
    // Closing through the widget itself rather than the registry must reach the same bookkeeping.
    screens.find(B)->close(); // the window's own close button
    EXPECT_EQ(ends, 0) << "decided once the handler has finished";
    settle();
    // Only once posted events run does the now empty registry signal the end, and exactly once.
    EXPECT_EQ(ends, 1);
}

TEST_F(Registry, AModalScreenBlocksTheOthersUntilItCloses)
{
    Screen* a = screens.show(A);
    // The second argument asks for a modal showing.
    Screen* b = screens.show(B, true);
    EXPECT_TRUE(screens.isModal(b));
    // A, shown earlier, is blocked while B is modal, and B itself is not.
    EXPECT_TRUE(screens.blockedByModal(a));
    EXPECT_FALSE(screens.blockedByModal(b));
    // Qt's own window modality is set as well, so Qt also keeps input from the other windows.
    EXPECT_EQ(b->windowModality(), Qt::ApplicationModal);
    screens.close(B);
    // Closing the modal screen lifts the block at once, without waiting for posted events.
    EXPECT_FALSE(screens.blockedByModal(a));
}

// The game's clock stands still while anything waits for the player, and a timer that was running
// runs again afterwards; one that was off stays off.
TEST_F(Registry, TheClockStandsStillWhileAModalScreenOrADialogIsOpen)
{
    Screen* a = screens.show(A);
    // Time advances only through tick() calls, so the test steps the clock itself without waiting
    // on real timers.
    screens.clock().setByHand(true);
    // walking is enabled and resting is left off, to check that releasing a hold restarts only
    // what was running before it.
    GameTimer walking(a, screens.clock()), resting(a, screens.clock());
    int walks = 0, rests = 0;
    QObject::connect(&walking, &GameTimer::timeout, [&] { ++walks; });
    QObject::connect(&resting, &GameTimer::timeout, [&] { ++rests; });
    walking.setEnabled(true);
    // One step for both timers: while held it must fire neither, and after release only walking
    // fires.
    const auto tickBoth = [&] {
        walking.tick();
        resting.tick();
    };
    struct Case {
        const char* what;
        std::function<void()> open, close;
    };
    // Three ways to hold the clock, each with its matching release; the third opens a dialog on
    // top of a modal screen, so a hold from each source is in place at once.
    const Case cases[] = {
        {"modal screen", [&] { screens.show(B, true); }, [&] { screens.close(B); }},
        {"dialog", [&] { screens.dialogOpened(a); }, [&] { screens.dialogClosed(a); }},
        {"dialog over a modal screen",
         [&] {
             screens.show(B, true);
             screens.dialogOpened(screens.find(B));
         },
         [&] {
             screens.dialogClosed(screens.find(B));
             screens.close(B);
         }},
    };
    for (const Case& c : cases) {
        // The counts start from zero in each case, so a case's result does not depend on the one
        // before.
        walks = rests = 0;
        c.open();
        EXPECT_TRUE(screens.clock().held()) << c.what;
        // While held, the enabled timer reports that it is not running.
        EXPECT_FALSE(walking.isRunning()) << c.what;
        tickBoth();
        EXPECT_EQ(walks, 0) << c.what << ": no tick while it is open";
        c.close();
        EXPECT_FALSE(screens.clock().held()) << c.what;
        // A hold stops a timer without disabling it: after release walking is both enabled and
        // running again.
        EXPECT_TRUE(walking.isEnabled() && walking.isRunning()) << c.what << ": the walk goes on";
        EXPECT_FALSE(resting.isEnabled()) << c.what << ": a timer that was off stays off";
        tickBoth();
        // One tick after release gives walks 1 and rests 0, because resting was never enabled.
        EXPECT_EQ(walks, 1) << c.what;
        EXPECT_EQ(rests, 0) << c.what;
        // Delivers the closed screen's deletion before the next case opens its screens.
        settle();
    }
}

TEST_F(Registry, AScreenClosedWhileADialogIsOpenIsUnloadedOnlyAfterIt)
{
    // A QPointer becomes null when its screen is deleted, so the test can tell a closed screen
    // from an unloaded one.
    QPointer<Screen> a = screens.show(A);
    QPointer<Screen> b = screens.show(B);
    QStringList underDialog;
    // closedUnderDialog carries the form name of a screen closed while a dialog of its own was
    // open.
    QObject::connect(&screens, &ScreenRegistry::closedUnderDialog, [&](const QString& form) { underDialog << form; });
    screens.dialogOpened(a);
    screens.close(B); // not the dialog's own screen
    screens.close(A); // the dialog's own screen: a fault of the game, survived and reported
    settle();
    // Both leave the list of open screens at once, even while the dialog is still open.
    EXPECT_FALSE(screens.isOpen(A) || screens.isOpen(B)) << "both closed at once";
    EXPECT_FALSE(a.isNull() || b.isNull()) << "but neither unloaded while the dialog is open";
    EXPECT_FALSE(a->isVisible());
    // Only A, the screen that owns the dialog, is reported; closing B under A's dialog is not.
    EXPECT_EQ(underDialog, QStringList{"A"});
    // Ending the dialog lets the deferred unloading of both screens go ahead.
    screens.dialogClosed(a);
    settle();
    EXPECT_TRUE(a.isNull() && b.isNull());
}

// Tab visits the controls row by row from the top, left to right in a row, whatever order they
// were made in, and passes over hidden and disabled ones.
TEST_F(Registry, TabGoesThroughTheControlsAsTheyAreReadAndEnterClicksTheFocusedOne)
{
    // Defined only inside this test; Panel passes the same name to its base.
    constexpr FormName T{"T"};
    struct Place {
        const char* name;
        int x, y;
        bool hidden, disabled;
    };
    // made in this order, deliberately not the reading order
    const Place places[] = {{"bottomRight", 150, 70, false, false}, {"topRight", 150, 5, false, false},
                            {"middleLeft", 5, 40, false, false},    {"topLeft", 5, 5, false, false},
                            {"hidden", 80, 5, true, false},         {"disabled", 80, 40, false, true},
                            {"bottomLeft", 5, 70, false, false}};
    QStringList clicked;
    class Panel final : public Screen {
    public:
        // Takes the array by reference to its exact length of seven, so the list of places and the
        // panel stay in step.
        Panel(ScreenRegistry& r, const Place (&places)[7], QStringList& clicked) : Screen(r, FormName{"T"})
        {
            resize(220, 100);
            for (const Place& p : places) {
                auto* b = new QPushButton(QString::fromLatin1(p.name), this);
                b->setObjectName(QString::fromLatin1(p.name));
                b->setGeometry(p.x, p.y, 60, 20);
                b->setVisible(!p.hidden);
                b->setEnabled(!p.disabled);
                // Each click records the button's name, so the test sees which control each key
                // pressed.
                connect(b, &QPushButton::clicked, this, [&clicked, b] { clicked << b->objectName(); });
            }
            prepareControls();
        }
    };
    screens.define(T, [&] { return new Panel(screens, places, clicked); });
    Screen* panel = screens.show(T);
    // Starts at the first control in reading order; five Tabs pass the five visible, enabled
    // buttons and come back to it.
    panel->findChild<QWidget*>("topLeft")->setFocus();
    QStringList visited;
    // Focus is read before each Tab, so the fifth Tab is the one that wraps round.
    for (int k = 0; k < 5; ++k) {
        visited << panel->focusWidget()->objectName();
        pressKey(panel, Qt::Key_Tab);
    }
    EXPECT_EQ(visited, (QStringList{"topLeft", "topRight", "middleLeft", "bottomLeft", "bottomRight"}));
    EXPECT_EQ(panel->focusWidget()->objectName(), "topLeft") << "and round again";
    // Return clicks topLeft, Tab moves to topRight and keypad Enter clicks it, and Ctrl+Return
    // clicks nothing, which leaves the two names expected.
    pressKey(panel, Qt::Key_Return);
    pressKey(panel, Qt::Key_Tab);
    pressKey(panel, Qt::Key_Enter, Qt::KeypadModifier);
    pressKey(panel, Qt::Key_Return, Qt::ControlModifier); // not a plain Enter
    EXPECT_EQ(clicked, (QStringList{"topLeft", "topRight"}));
}

// A picture or label that answers clicks is a control like a button: Tab visits it in reading
// order and Enter or Space clicks it. A picture without a handler takes no focus, and the focus
// never rests where nothing shows: a blank clickable label, a button wholly under others.
TEST_F(Registry, PicturesAndLabelsThatAnswerClicksArePlayedFromTheKeyboard)
{
    constexpr FormName K{"K"};
    QStringList clicked;
    PictureCatalogue catalogue;
    class Panel final : public Screen {
    public:
        Panel(ScreenRegistry& r, PictureCatalogue& catalogue, QStringList& clicked) : Screen(r, FormName{"K"})
        {
            resize(300, 200);
            // Connects a click handler only when asked, and only a picture with a handler is to
            // take focus.
            const auto picture = [&](const char* name, const char* shows, int x, bool handler) {
                auto* p = new PictureBox(this);
                p->setObjectName(name);
                p->setGeometry(x, 5, 40, 40);
                catalogue.show(*p, PictureKind::Bitmap, QString::fromLatin1(shows));
                if (handler) connect(p, &PictureBox::clicked, this, [&clicked, p] { clicked << p->objectName(); });
            };
            const auto label = [&](const char* name, const char* text, int y) {
                auto* l = new ClickLabel(QString::fromLatin1(text), this);
                l->setObjectName(name);
                l->setGeometry(5, y, 100, 20);
                connect(l, &ClickLabel::clicked, this, [&clicked, l] { clicked << l->objectName(); });
            };
            const auto button = [&](const char* name, const char* caption, int x, int y, int w) {
                auto* b = new QPushButton(QString::fromLatin1(caption), this);
                b->setObjectName(name);
                b->setGeometry(x, y, w, 25);
                connect(b, &QPushButton::clicked, this, [&clicked, b] { clicked << b->objectName(); });
            };
            picture("portrait", "101", 5, false); // does nothing on a click
            picture("square", "safehaven", 60, true);
            label("message", "You Found a Heal Potion!", 60);
            // A label of one blank answers clicks but shows nothing, so Tab and Backtab must pass
            // over it.
            label("blank", " ", 90);
            // under spans x 5 to 105; left covers 5 to 55 and right 55 to 105 on the same row, so
            // together they hide it wholly.
            button("under", "Quest Yes", 5, 150, 100); // wholly under the two above it
            button("left", "&Left", 5, 150, 50);
            // "&&" shows a single '&' and sets no access key.
            button("right", "Rock && Roll", 55, 150, 50);
            prepareControls();
        }
    };
    screens.define(K, [&] { return new Panel(screens, catalogue, clicked); });
    Screen* panel = screens.show(K);
    // From square, Tab should reach message, then left and right, then square again, passing over
    // portrait (no handler), blank (nothing shown) and under (covered).
    panel->findChild<QWidget*>("square")->setFocus();
    QStringList visited;
    for (int k = 0; k < 5; ++k) {
        visited << panel->focusWidget()->objectName();
        pressKey(panel, Qt::Key_Tab);
        // Posted events are delivered after each Tab, before the next focus is read.
        settle();
    }
    EXPECT_EQ(visited, (QStringList{"square", "message", "left", "right", "square"}));
    panel->findChild<QWidget*>("left")->setFocus();
    // Backtab from left must land on message, passing over under and blank the other way too.
    pressKey(panel, Qt::Key_Backtab);
    settle();
    EXPECT_EQ(panel->focusWidget()->objectName(), "message") << "back the way it came, past the hidden button and the blank";
    EXPECT_EQ(panel->findChild<QWidget*>("portrait")->focusPolicy(), Qt::NoFocus);

    panel->findChild<QWidget*>("square")->setFocus();
    // Return and Space each click square, Ctrl+Return clicks nothing, and keypad Enter on message
    // adds the third name.
    pressKey(panel, Qt::Key_Return);
    // The key press carries its text " " as well as the key code.
    pressKey(panel, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    pressKey(panel, Qt::Key_Return, Qt::ControlModifier); // not a plain Enter
    panel->findChild<QWidget*>("message")->setFocus();
    pressKey(panel, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicked, (QStringList{"square", "square", "message"}));
}

// What a screen reader finds: the screen a window named by its title; a button named by its caption
// without the access key's '&'; a picture by its description, a button with Press when it answers
// clicks; decoration out of the tree; and a blank text or a covered control not showing.
TEST_F(Registry, ScreensAreReadAsAPlayerSeesThem)
{
    // Runs before the screen is built and queried, so every query below is made after it.
    installAccessibility();
    constexpr FormName R{"R"};
    QStringList clicked;
    PictureCatalogue catalogue;
    class Panel final : public Screen {
    public:
        Panel(ScreenRegistry& r, PictureCatalogue& catalogue, QStringList& clicked) : Screen(r, FormName{"R"})
        {
            resize(300, 200);
            setWindowTitle(QStringLiteral("Safe Haven"));
            auto* frame = new QLabel(QStringLiteral(" "), this);
            frame->setObjectName("frame");
            // Marked as decoration by a dynamic property; it covers the whole window yet must stay
            // out of the accessible tree.
            frame->setProperty("decoration", true);
            frame->setGeometry(0, 0, 300, 200);
            auto* square = new PictureBox(this);
            square->setObjectName("square");
            square->setGeometry(5, 5, 100, 50);
            catalogue.show(*square, PictureKind::Bitmap, QStringLiteral("safehaven"));
            connect(square, &PictureBox::clicked, this, [&clicked] { clicked << "square"; });
            auto* portrait = new PictureBox(this);
            portrait->setObjectName("portrait");
            portrait->setGeometry(110, 5, 40, 50);
            catalogue.show(*portrait, PictureKind::Bitmap, QStringLiteral("goblin1"));
            // Given no picture, it has no name and reads as not showing until a picture is set at
            // the end.
            auto* empty = new PictureBox(this);
            empty->setObjectName("empty");
            empty->setGeometry(160, 5, 40, 50);
            // The expected name "hp: 16 / 20" shows that the line break and the run of blanks are
            // each read as a single space.
            auto* text = new QLabel(QStringLiteral("hp:   16\r\n/ 20"), this);
            text->setObjectName("text");
            text->setGeometry(5, 60, 100, 30);
            auto* blank = new QLabel(QString(), this);
            blank->setObjectName("blank");
            blank->setGeometry(5, 100, 100, 20);
            // under and shop share one rectangle; shop is made later and lies on top, so under
            // reads as not showing and cannot be pressed.
            auto* under = new QPushButton(QStringLiteral("Quest Yes"), this);
            under->setObjectName("under");
            under->setGeometry(5, 150, 100, 25);
            // The name drops the '&' and the trailing blanks, and the '&' before E yields the
            // binding Alt+E.
            auto* shop = new QPushButton(QStringLiteral("&Equipment Shop  "), this);
            shop->setObjectName("shop");
            shop->setGeometry(5, 150, 100, 25);
            auto* rock = new QPushButton(QStringLiteral("Rock && Roll"), this);
            rock->setObjectName("rock");
            rock->setGeometry(110, 150, 100, 25);
            prepareControls();
        }
    };
    screens.define(R, [&] { return new Panel(screens, catalogue, clicked); });
    Screen* panel = screens.show(R);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(panel);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Safe Haven");
    QMap<QString, QAccessibleInterface*> read;
    // Each child must give back its own index and report the window as its parent, so the tree
    // reads the same walked down or up.
    for (int k = 0; k < window->childCount(); ++k) {
        QAccessibleInterface* child = window->child(k);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(window->indexOfChild(child), k);
        EXPECT_EQ(child->parent(), window);
        read.insert(child->object()->objectName(), child);
    }
    // QMap keys come sorted, so the expected list is alphabetical rather than in order of making,
    // and "frame" is absent.
    EXPECT_EQ(read.keys(), (QStringList{"blank", "empty", "portrait", "rock", "shop", "square", "text", "under"}))
        << "the decoration is left out";
    const struct {
        const char* control;
        QAccessible::Role role;
        const char* name;
        bool shows;
        bool press;
        const char* key;
    } cases[] = {
        {"square", QAccessible::Button, "Safe Haven's square", true, true, ""},
        {"portrait", QAccessible::Graphic, "A goblin", true, false, ""},
        {"empty", QAccessible::Graphic, "", false, false, ""},
        {"text", QAccessible::StaticText, "hp: 16 / 20", true, false, ""},
        {"blank", QAccessible::StaticText, "", false, false, ""},
        {"under", QAccessible::Button, "Quest Yes", false, false, ""},
        {"shop", QAccessible::Button, "Equipment Shop", true, true, "Alt+E"},
        {"rock", QAccessible::Button, "Rock & Roll", true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        QAccessibleInterface* i = read.value(QString::fromLatin1(c.control));
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), c.role);
        EXPECT_EQ(i->text(QAccessible::Name), c.name);
        // shows is compared with the negation of the invisible flag.
        EXPECT_EQ(!i->state().invisible, c.shows);
        QAccessibleActionInterface* actions = i->actionInterface();
        // Every control, a plain graphic too, must offer an action interface; only whether it
        // offers Press differs.
        ASSERT_NE(actions, nullptr);
        EXPECT_EQ(actions->actionNames().contains(QAccessibleActionInterface::pressAction()), c.press);
        if (c.press) {
            // Bindings are joined with commas; shop alone has one, from its access key.
            EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()).join(","), c.key);
        }
    }
    // Press clicks from the event loop, once the screen reader has had its answer
    read["square"]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Press on the covered button is asked for too, and it must never produce a click.
    read["under"]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Nothing is clicked yet, because Press only posts the click.
    EXPECT_TRUE(clicked.isEmpty());
    settle();
    EXPECT_EQ(clicked, QStringList{"square"}) << "a covered button cannot be pressed";
    // what shows changes with the texts and pictures
    panel->findChild<QLabel*>("blank")->setText(QStringLiteral("You Found a Heal Potion!"));
    // Hiding shop uncovers under.
    panel->findChild<QPushButton*>("shop")->hide();
    // Sets a picture after the tree was read, and the same interface must now give its new name.
    catalogue.show(*panel->findChild<PictureBox*>("empty"), PictureKind::Icon, QStringLiteral("ring1"));
    // The interfaces gathered earlier report the changed state without being queried again.
    EXPECT_FALSE(read["blank"]->state().invisible);
    EXPECT_FALSE(read["under"]->state().invisible) << "uncovered";
    EXPECT_EQ(read["empty"]->text(QAccessible::Name), "Ring of Return");
    EXPECT_FALSE(read["empty"]->state().invisible);
}

TEST_F(Registry, UnknownScreensAreNotShown)
{
    // Nowhere was never defined, so show returns null and opens nothing.
    EXPECT_EQ(screens.show(Nowhere), nullptr);
    EXPECT_TRUE(screens.openScreens().isEmpty());
}

TEST_F(Registry, ScreensHaveAFixedSize)
{
    Screen* a = screens.show(A);
    EXPECT_EQ(a->minimumSize(), QSize(200, 100));
    EXPECT_EQ(a->maximumSize(), QSize(200, 100));
    // Neither a maximize nor a minimize button is left in the window's flags.
    EXPECT_FALSE(a->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(a->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST(StartPath, ShowsTheStartScreenWithoutLoadingWhatItDoesNotShow)
{
    // The game's services here: dialogs that decline, a random source whose draws can be queued,
    // and a sound output that records commands.
    DeclinedDialogs dialogs;
    GameRandom random;
    RecordingSoundOutput sound;
    {
        Game game(Services{dialogs, random, sound, QCoreApplication::applicationDirPath(), true});
        defineScreens(game);
        // The queued draw comes before any draw from the generator, so the start path draws a
        // fixed 0.7.
        random.queueDraws({0.7});
        ASSERT_NE(game.screens.show(forms::cselect), nullptr);
        EXPECT_EQ(game.pictures.loaded(), QStringList{":/screens/title.svg"}) << "no portrait, icon or scene yet";
        // The sound output records each command as a line of text, and takeLines returns them in
        // the order sent.
        EXPECT_EQ(sound.takeLines(), (QStringList{"mci close filename", R"(wave \sound\flute3.wav)"}))
            << "the music is only stopped, never opened";
        // Screens are closed and deleted inside the block, before game and its services go out of
        // scope.
        game.screens.closeAll();
        // settle is static, so a test without the fixture can use it too.
        Registry::settle();
    }
}

} // namespace
} // namespace dusk
