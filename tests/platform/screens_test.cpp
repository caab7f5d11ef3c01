// The screen registry: loading at each showing, raising an open screen, modality, and the end of
// the program when the last screen has closed.
#include "game/forms.h"
#include "game/game.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/soundoutput.h"
#include "app/screens.h"
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// A screen whose load counts into an integer held by the test, so each test can see how many times
// the registry loaded a form; that integer must outlive the screen.
class CountingScreen final : public Screen {
public:
    CountingScreen(ScreenRegistry& r, FormName form, int& loads) : Screen(r, form), loads_(loads)
    {
        // The test ScreensHaveAFixedSize expects this 200 by 100 as both the minimum and the
        // maximum size.
        resize(200, 100);
        auto* button = new QPushButton(QStringLiteral("&Go"), this);
        button->setObjectName("Go");
        button->setGeometry(10, 10, 80, 25);
        prepareControls();
    }
    void load() override { ++loads_; }

private:
    int& loads_;
};

// Nowhere is never defined in the registry, so showing it yields null.
constexpr FormName A{"A"}, B{"B"}, Nowhere{"Nowhere"};

struct Registry : ::testing::Test {
    ScreenRegistry screens;
    int loadsA = 0, loadsB = 0;
    int ends = 0;

    void SetUp() override
    {
        // Each factory builds a new screen, which is why a form that was closed and shown again
        // runs load a second time.
        screens.define(A, [this] { return new CountingScreen(screens, A, loadsA); });
        screens.define(B, [this] { return new CountingScreen(screens, B, loadsB); });
        // Each noScreensLeft signal adds one to ends.
        QObject::connect(&screens, &ScreenRegistry::noScreensLeft, [this] { ++ends; });
    }
    void TearDown() override
    {
        // Every screen is closed and its deferred deletion run before the fixture, which the
        // screens refer to, is destroyed.
        screens.closeAll();
        settle();
    }
    static void settle()
    {
        // The plain call delivers the ordinary posted events; the second asks for DeferredDelete
        // explicitly, so deleteLater takes effect.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(Registry, ShowingAnOpenScreenOnlyRaisesIt)
{
    Screen* a = screens.show(A);
    screens.show(B);
    // The first of openScreens is the topmost screen.
    EXPECT_EQ(screens.openScreens().first()->formName(), "B");
    EXPECT_EQ(screens.show(A), a);
    EXPECT_EQ(loadsA, 1) << "not loaded again";
    EXPECT_EQ(screens.openScreens().first()->formName(), "A");
}

TEST_F(Registry, AClosedScreenLoadsAfreshAtItsNextShowing)
{
    screens.show(A);
    screens.show(B);
    screens.close(A);
    screens.close(A); // harmless when it is not open
    settle();
    EXPECT_FALSE(screens.isOpen(A));
    EXPECT_NE(screens.show(A), nullptr);
    // One load from the first showing and one from the showing after the close.
    EXPECT_EQ(loadsA, 2);
    EXPECT_EQ(ends, 0);
}

TEST_F(Registry, TheProgramEndsOnlyWhenTheHandlerLeavesNoScreen)
{
    screens.show(A);
    // a handler that closes every screen and then opens another: never without a screen at its end
    screens.close(A);
    // B opens before the posted events run, so when settle runs the check a screen is still left
    // and ends stays 0.
    screens.show(B);
    settle();
    EXPECT_EQ(ends, 0);
    screens.find(B)->close(); // the window's own close button
    EXPECT_EQ(ends, 0) << "decided once the handler has finished";
    settle();
    EXPECT_EQ(ends, 1);
}

TEST_F(Registry, AModalScreenBlocksTheOthersUntilItCloses)
{
    Screen* a = screens.show(A);
    // The second argument opens B as a modal screen.
    Screen* b = screens.show(B, true);
    EXPECT_TRUE(screens.isModal(b));
    EXPECT_TRUE(screens.blockedByModal(a));
    EXPECT_FALSE(screens.blockedByModal(b));
    EXPECT_EQ(b->windowModality(), Qt::ApplicationModal);
    screens.close(B);
    // Closing the modal screen lifts the block at once, with no settle needed.
    EXPECT_FALSE(screens.blockedByModal(a));
}

TEST_F(Registry, UnknownScreensAreNotShown)
{
    EXPECT_EQ(screens.show(Nowhere), nullptr);
    EXPECT_TRUE(screens.openScreens().isEmpty());
}

TEST_F(Registry, ScreensHaveAFixedSize)
{
    Screen* a = screens.show(A);
    EXPECT_EQ(a->minimumSize(), QSize(200, 100));
    EXPECT_EQ(a->maximumSize(), QSize(200, 100));
    EXPECT_FALSE(a->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(a->windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Declines every dialog: No to each message box, empty text to input boxes and file dialogs.
class NoDialogs final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons) override { return MsgAnswer::No; }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }
};

TEST(StartPath, ShowsTheStartScreenWithoutLoadingWhatItDoesNotShow)
{
    NoDialogs dialogs;
    GameRandom random;
    RecordingSoundOutput sound;
    {
        Game game(Services{dialogs, random, sound, QCoreApplication::applicationDirPath(), true});
        defineScreens(game);
        // The draw is queued before the start screen shows, so its random choice takes 0.7 and the
        // sound lines expected below stay fixed.
        random.queueDraws({0.7});
        ASSERT_NE(game.screens.show(forms::cselect), nullptr);
        EXPECT_EQ(game.pictures.loaded(), QStringList{":/screens/title.svg"}) << "no portrait, icon or scene yet";
        EXPECT_EQ(sound.takeLines(), (QStringList{"mci close filename", R"(wave \sound\flute3.wav)"}))
            << "the music is only stopped, never opened";
        // The screens are closed and deleted inside the block, before the game ends with it.
        game.screens.closeAll();
        Registry::settle();
    }
}

} // namespace
} // namespace dusk
