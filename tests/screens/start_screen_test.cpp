// The start screen as the player sees it: the title "Duskwander", yellow over its dark red shadow,
// lies wholly inside the title picture at every scale the game is drawn at (--scale from 1 to 4,
// fractions too).
#include "../common/screensgame.h"
#include "game/forms.h"
#include "widgets/picturebox.h"
#include <QImage>
#include <QLabel>
#include <cmath>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// The screen drawn at that scale, as Qt draws it on a display that many times larger.
QImage drawn(QWidget* screen, double scale)
{
    QImage image((QSizeF(screen->size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    screen->render(&image);
    return image;
}

TEST(StartScreen, TheTitleLiesInsideThePictureAtEveryScale)
{
    ScreensGame test; // with the game's fonts
    Screen* start = test.game.screens.show(forms::cselect);
    ASSERT_NE(start, nullptr);
    auto* picture = start->findChild<PictureBox*>(QStringLiteral("Image1"));
    ASSERT_NE(picture, nullptr);
    const QList<QLabel*> title = {start->findChild<QLabel*>(QStringLiteral("Label4")),
                                  start->findChild<QLabel*>(QStringLiteral("Label5"))};
    ASSERT_FALSE(title.contains(nullptr));
    for (QLabel* label : title) EXPECT_EQ(label->text(), QStringLiteral("Duskwander"));
    // the picture within its border, in the screen's pixels
    const QRectF inside(picture->mapTo(start, picture->contentsRect().topLeft()), QSizeF(picture->contentsRect().size()));
    for (double scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0, 3.3, 3.5, 3.75, 4.0}) {
        const QImage with = drawn(start, scale);
        for (QLabel* label : title) label->hide();
        const QImage without = drawn(start, scale);
        for (QLabel* label : title) label->show();
        // the pixels that the title changes, and the pixels that lie inside the picture, even in part
        QRect changed;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                if (with.pixel(x, y) != without.pixel(x, y)) changed |= QRect(x, y, 1, 1);
        const QRect insidePixels(QPoint(int(std::floor(inside.left() * scale)), int(std::floor(inside.top() * scale))),
                                 QPoint(int(std::ceil(inside.right() * scale)) - 1, int(std::ceil(inside.bottom() * scale)) - 1));
        ASSERT_FALSE(changed.isEmpty()) << "no title drawn at " << scale;
        EXPECT_TRUE(insidePixels.contains(changed))
            << "at scale " << scale << " the title covers x " << changed.left() << " to " << changed.right() << ", y "
            << changed.top() << " to " << changed.bottom() << "; the picture x " << insidePixels.left() << " to "
            << insidePixels.right() << ", y " << insidePixels.top() << " to " << insidePixels.bottom();
    }
}

} // namespace
} // namespace dusk
