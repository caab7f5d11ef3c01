// How large the screens are drawn: the largest --scale at which the game's largest screen, with the
// frame a window manager puts around it, fits the room a display has.
#include "../common/screensgame.h"
#include "app/windowscale.h"
#include "game/forms.h"
#include <gtest/gtest.h>

namespace dusk {
namespace {

TEST(WindowScale, TheLargestFactorThatFitsInHundredthsNeverBelowOne)
{
    const QSize window(517, 379);
    struct Case {
        double wanted;
        QSizeF room;
        double taken;
    } const cases[] = {
        {1.5, {1008, 720}, 1.5},   // fits as asked
        {3, {1008, 720}, 1.89},    // 1024 x 768 less the frame: the height decides
        {4, {1904, 1032}, 2.72},   // 1920 x 1080 less the frame
        {2, {1034, 758}, 2},       // exactly the size
        {2, {1033, 758}, 1.99},    // a pixel short: the width decides
        {1.25, {1033, 758}, 1.25}, // well inside
        {3, {400, 300}, 1},        // not even the game's own size fits: never below it
        {1, {400, 300}, 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fittingScale(c.wanted, window, c.room), c.taken)
            << c.wanted << " in " << c.room.width() << " x " << c.room.height();
}

TEST(WindowScale, TheRoomForWindowsLeavesTheirFrame)
{
    EXPECT_EQ(roomForWindows(QSizeF(1024, 768)), QSizeF(1008, 720));
    EXPECT_EQ(roomForWindows(QSizeF(10, 10)), QSizeF(0, 0));
}

// The largest screen's size, read from the forms at build time, is the width of the widest screen
// and the height of the tallest.
TEST(WindowScale, TheLargestScreenIsAsWideAndAsTallAsTheGamesLargest)
{
    ScreensGame test;
    Game& game = test.game;
    QSize largest;
    for (FormName form : {forms::cselect, forms::Cview, forms::Area1, forms::Area2, forms::Encounter, forms::Shop,
                          forms::ShopDialog, forms::test}) {
        Screen* screen = game.screens.show(form);
        ASSERT_NE(screen, nullptr) << form.latin1();
        largest = largest.expandedTo(screen->size());
        game.screens.close(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(largestScreen(), largest);
}

} // namespace
} // namespace dusk
