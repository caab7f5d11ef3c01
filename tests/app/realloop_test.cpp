// The game in the real event loop, as a player meets it: Qt's own message boxes over a travel
// timer that runs by the clock, clicks through the window, the keyboard.
#include "../common/playedgame.h"
#include "app/screens.h"
#include "game/forms.h"
#include "game/game.h"
#include "widgets/dialogs.h"
#include "widgets/gametimer.h"
#include "widgets/playerinput.h"
#include "system/random.h"
#include "sound/soundoutput.h"
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// Qt's real message boxes; the name of a new character is given at once.
class RealBoxes final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) override
    {
        ++boxes;
        return real.messageBox(parent, text, title, buttons);
    }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return QStringLiteral("Walker"); }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }

    QtDialogs real;
    int boxes = 0;
};

// Answers the message box that will be open after ms milliseconds with the given button.
void answerBoxLater(int ms, QMessageBox::StandardButton answer, std::function<void()> first = {})
{
    QTimer::singleShot(ms, qApp, [answer, first = std::move(first)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no message box is open";
        if (first) first();
        box->button(answer)->click();
    });
}

struct RealLoop : ::testing::Test {
    RealBoxes dialogs;
    GameRandom random;
    RecordingSoundOutput sound;
    Game game{Services{dialogs, random, sound, QStringLiteral("."), false}};
    int ticks = 0; // of the travel timer

    void SetUp() override
    {
        random.pinSeed(2);
        game.screens.clock().setSpeed(10); // a tick every 50 ms
        defineScreens(game);
        game.screens.show(forms::cselect);
    }
    void TearDown() override
    {
        game.screens.closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWidget* control(FormName form, const char* name)
    {
        Screen* screen = game.screens.find(form);
        return screen ? screen->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    }
    // A click at the control's centre through its window, as the mouse gives it.
    void click(FormName form, const char* name)
    {
        QWidget* w = control(form, name);
        ASSERT_NE(w, nullptr) << form.latin1() << "." << name;
        clickAt(w->window(), w->mapTo(w->window(), w->rect().center()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    GameTimer* timer() { return game.screens.find(forms::Encounter)->findChild<GameTimer*>(QStringLiteral("Timer1")); }

    // A new Warrior on the road from Safe Haven to Eclipse, walking by the clock.
    void walkOutOfSafeHaven()
    {
        newWarriorIntoSafeHaven([this](FormName form, const char* name) { click(form, name); });
        click(forms::Area1, "Image1"); // the town picture opens the gates
        click(forms::Area1, "Travel");
        ASSERT_TRUE(game.screens.isOpen(forms::Encounter));
        QObject::connect(timer(), &GameTimer::timeout, [this] { ++ticks; });
        click(forms::Encounter, "moveahead");
        ASSERT_TRUE(QTest::qWaitFor([this] { return ticks >= 3; }, 5000)) << "the walk goes on by itself";
        ASSERT_TRUE(timer()->isRunning() && game.mon.infight == kFalse) << "the seed's first steps are quiet";
    }

    // What the walk changes at a tick.
    auto trip() const
    {
        const TravelState& t = game.travel;
        const Character& c = game.pc;
        return std::tuple(t.traveldist, t.travelsub, t.regentick, t.msgticks, game.mon.infight, c.php, c.pmp, c.pabi,
                          c.predpot, c.pbluepot, c.pgreenpot, c.pblackpot);
    }
};

TEST_F(RealLoop, TheExitGameBoxHoldsTheWalkAndNoLetsItGoOn)
{
    walkOutOfSafeHaven();
    int ticksInBox = 0;
    QMetaObject::Connection counting;
    decltype(trip()) before, inBox;
    QTimer::singleShot(0, qApp, [&] {
        // the box is open now: count what the timer does behind it for ten ticks' time
        before = trip();
        counting = QObject::connect(timer(), &GameTimer::timeout, [&] { ++ticksInBox; });
    });
    answerBoxLater(500, QMessageBox::No, [&] { inBox = trip(); });
    click(forms::Encounter, "quit");
    QObject::disconnect(counting);

    EXPECT_EQ(dialogs.boxes, 1);
    EXPECT_EQ(ticksInBox, 0) << "no tick behind the box";
    EXPECT_EQ(inBox, before) << "the trip stood still while the box was open";
    EXPECT_EQ(trip(), before) << "No leaves the trip exactly as it was";
    ASSERT_TRUE(game.screens.isOpen(forms::Encounter));
    EXPECT_TRUE(timer()->isRunning()) << "and the timer as it was";
    const int at = ticks;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > at && trip() != before; }, 5000)) << "the walk goes on";
}

TEST_F(RealLoop, YesEndsTheTripAtOnce)
{
    walkOutOfSafeHaven();
    answerBoxLater(200, QMessageBox::Yes);
    click(forms::Encounter, "quit");
    EXPECT_FALSE(game.screens.isOpen(forms::Encounter));
    EXPECT_TRUE(game.screens.isOpen(forms::cselect));
}

// Should a screen ever close while its box is open (arrival in town while the Exit Game box
// stands), the box and the handler waiting for it live on; the screen goes once the box is answered.
TEST_F(RealLoop, AScreenClosedUnderItsBoxGoesOnlyOnceTheBoxIsAnswered)
{
    walkOutOfSafeHaven();
    QPointer<Screen> road = game.screens.find(forms::Encounter);
    QStringList underDialog;
    QObject::connect(&game.screens, &ScreenRegistry::closedUnderDialog, [&](const QString& form) { underDialog << form; });
    answerBoxLater(100, QMessageBox::No, [this] {
        game.screens.show(forms::Area2); // an arrival, as the walk would make it
        game.screens.close(forms::Encounter);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    click(forms::Encounter, "quit");
    EXPECT_EQ(underDialog, QStringList{"Encounter"});
    EXPECT_TRUE(game.screens.isOpen(forms::Area2));
    EXPECT_FALSE(game.screens.isOpen(forms::Encounter));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(road.isNull()) << "unloaded once the box was answered";
}

// A box's window goes as it is answered, a moment before the game has the answer. A click that
// comes in that moment (here in the same turn of the event loop, as a quick player's next click can)
// does nothing: Exit Game is not pressed again under the box that waits for its answer.
TEST_F(RealLoop, AClickRightAfterABoxIsAnsweredDoesNothing)
{
    walkOutOfSafeHaven();
    QStringList underDialog;
    QObject::connect(&game.screens, &ScreenRegistry::closedUnderDialog, [&](const QString& form) { underDialog << form; });
    QTimer::singleShot(100, qApp, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no message box is open";
        box->button(QMessageBox::No)->click();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "the box has gone";
        click(forms::Encounter, "quit");
    });
    QTimer second; // answers a second box, had the click opened one
    second.setSingleShot(true);
    QObject::connect(&second, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::No)->click();
    });
    second.start(600);
    click(forms::Encounter, "quit");
    EXPECT_EQ(dialogs.boxes, 1) << "the click after the answer opened another box";
    EXPECT_TRUE(underDialog.isEmpty());
    EXPECT_TRUE(game.screens.isOpen(forms::Encounter));
}

// Qt's dialogs on their own: a parent that goes while its dialog runs takes the dialog with it,
// and the answer is a cancel.
TEST(QtDialogsAlone, AParentGoingWhileItsDialogRunsCancelsIt)
{
    QtDialogs dialogs;
    struct Case {
        const char* what;
        std::function<bool(QWidget*)> ask; // true when the answer is a cancel
    };
    const Case cases[] = {
        {"message box", [&](QWidget* p) { return dialogs.messageBox(p, "?", "", MsgButtons::YesNo) == MsgAnswer::No; }},
        {"input box", [&](QWidget* p) { return dialogs.inputBox(p, "?", "", "Walker").isEmpty(); }},
        {"file dialog", [&](QWidget* p) { return dialogs.fileDialog(p, FileDialogSettings{}).isEmpty(); }},
    };
    for (const Case& c : cases) {
        auto* parent = new QWidget;
        parent->show();
        QTimer::singleShot(50, qApp, [parent] { delete parent; });
        EXPECT_TRUE(c.ask(parent)) << c.what;
    }
}

TEST_F(RealLoop, EnterClicksTheFocusedButtonAndAccessKeysWork)
{
    Screen* start = game.screens.find(forms::cselect);
    ASSERT_TRUE(QTest::qWaitForWindowActive(start)) << "access keys work in the active window";
    auto* fresh = static_cast<QPushButton*>(control(forms::cselect, "Command2"));
    fresh->setFocus();
    pressKey(start, Qt::Key_Return);
    ASSERT_TRUE(control(forms::cselect, "Create")->isVisible()) << "Enter on New picks a class";
    pressKey(start, Qt::Key_C, Qt::AltModifier, QStringLiteral("c")); // &Create Warrior
    EXPECT_TRUE(QTest::qWaitFor([this] { return control(forms::cselect, "charname")->isVisible(); }, 2000));
}

// Two access keys in quick succession: Load, then Quit. Load's file dialog opens at once, and Quit
// acts only once it is answered; it never comes due behind the dialog and closes the start screen
// under it.
TEST_F(RealLoop, AccessKeysActInTheOrderTheyArePressed)
{
    QStringList events;
    struct Files final : public Dialogs {
        QStringList& events;
        explicit Files(QStringList& e) : events(e) {}
        MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons) override { return MsgAnswer::Ok; }
        QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
        QString fileDialog(QWidget*, const FileDialogSettings&) override
        {
            events << "file dialog";
            QTest::qWait(300); // the player looks at the dialog a while, then cancels it
            events << "cancelled";
            return {};
        }
    } files(events);
    game.screens.closeAll();
    Game other{Services{files, random, sound, QStringLiteral("."), false}};
    defineScreens(other);
    QObject::connect(&other.screens, &ScreenRegistry::closedUnderDialog, [&](const QString& form) { events << "closed under dialog " + form; });
    other.onEnd([&] { events << "end"; });
    Screen* start = other.screens.show(forms::cselect);
    ASSERT_TRUE(QTest::qWaitForWindowActive(start));
    pressKey(start, Qt::Key_L, Qt::AltModifier, QStringLiteral("l")); // &Load
    pressKey(start, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q")); // &Quit
    QTest::qWait(400);
    EXPECT_EQ(events.join(QStringLiteral(", ")), QStringLiteral("file dialog, cancelled, end"));
}

} // namespace
} // namespace dusk
