// Picture boxes keep their drawing: a picture is drawn from its SVG once for its size, and what the
// player sees is the same as drawing it at every paint.
#include "pictures/pictures.h"
#include "widgets/picturebox.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// The picture drawn straight from its SVG at every paint, as a box would without keeping it.
class DrawnEveryTime final : public QFrame {
public:
    DrawnEveryTime(std::shared_ptr<QSvgRenderer> picture, bool border) : picture_(std::move(picture))
    {
        setFrameStyle(border ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
        setLineWidth(border ? 2 : 0);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(contentsRect());
        picture_->render(&painter, QRectF(contentsRect()));
    }

private:
    std::shared_ptr<QSvgRenderer> picture_;
};

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

struct Shown {
    const char* name; // a picture of each kind, and one with the sunken border
    bool border;
    QSize size;
};

TEST(PictureBox, LooksAsIfDrawnAtEveryPaint)
{
    PictureCatalogue catalogue;
    const Shown cases[] = {
        {"title", false, {517, 379}}, {"101", true, {115, 200}}, {"ring2", false, {32, 32}},
        {"goblin1", true, {161, 137}}, {"amulet1", true, {33, 33}},
    };
    for (const Shown& c : cases) {
        const auto resource = PictureCatalogue::any(c.name);
        ASSERT_TRUE(resource) << c.name;
        const auto picture = catalogue.renderer(*resource);
        ASSERT_TRUE(picture) << c.name;
        PictureBox box;
        box.setBorder(c.border);
        box.setPicture(c.name, picture);
        box.resize(c.size);
        DrawnEveryTime reference(picture, c.border);
        reference.resize(c.size);
        const QImage kept = box.grab().toImage(), drawn = reference.grab().toImage();
        ASSERT_EQ(kept.size(), drawn.size()) << c.name;
        // drawn on its own first and then laid on the background, an edge may round one step apart
        EXPECT_LE(largestDifference(kept, drawn), 2) << c.name;
        EXPECT_EQ(box.grab().toImage(), kept) << c.name << ": a later paint shows the same";
    }
}

TEST(PictureBox, DrawsAPictureOnlyWhenItOrTheSizeChanges)
{
    PictureCatalogue catalogue;
    const auto portrait = catalogue.renderer(*PictureCatalogue::bitmap("102"));
    const auto other = catalogue.renderer(*PictureCatalogue::bitmap("103"));
    PictureBox box;
    box.resize(115, 200);
    box.setPicture("102", portrait);
    for (int k = 0; k < 3; ++k) box.grab();
    EXPECT_EQ(box.drawings(), 1) << "three paints, one drawing";

    box.setPicture("102", portrait); // the same picture again, as a screen's refresh does
    box.grab();
    EXPECT_EQ(box.drawings(), 1);

    box.resize(60, 100);
    box.grab();
    box.grab();
    EXPECT_EQ(box.drawings(), 2) << "a new size is drawn once";

    box.setPicture("103", other);
    box.grab();
    EXPECT_EQ(box.drawings(), 3) << "a new picture is drawn once";

    box.setPicture("102", portrait);
    box.grab();
    EXPECT_EQ(box.drawings(), 3) << "back to a picture drawn lately at this size: nothing to draw";

    // a second box of the same size takes the drawings made for the first
    PictureBox twin;
    twin.resize(60, 100);
    twin.setPicture("103", other);
    twin.grab();
    twin.setPicture("102", portrait);
    twin.grab();
    EXPECT_EQ(twin.drawings(), 0);
    EXPECT_EQ(twin.grab().toImage(), box.grab().toImage());

    box.clearPicture();
    box.grab();
    EXPECT_EQ(box.drawings(), 3) << "an empty box draws nothing";
}

// What a box shows when its picture is drawn on the GUI thread, with nothing kept from before.
QImage drawnHere(const std::shared_ptr<QSvgRenderer>& picture, const QSize& size, bool border)
{
    QPixmapCache::clear();
    QWidget screen;
    auto* box = new PictureBox(&screen);
    box->setBorder(border);
    box->resize(size);
    box->setPicture("reference", picture);
    return box->grab().toImage();
}

TEST(PictureBox, APictureDrawnAheadLooksTheSame)
{
    // a box of a screen that is still being built: its window is not shown yet
    PictureCatalogue catalogue;
    const QString title = *PictureCatalogue::any("title");
    const auto titlePicture = catalogue.renderer(title);
    const auto portraitPicture = catalogue.renderer(*PictureCatalogue::bitmap("104"));
    struct Case {
        const char* what;
        QSize built, shown;       // the box's size when the picture is given, and at its first paint
        bool replaced;            // another picture given before the first paint
    } const cases[] = {
        {"drawn ahead at the size it is shown", {445, 253}, {445, 253}, false},
        {"the box resized before its first paint", {445, 253}, {200, 120}, false},
        {"another picture given before the first paint", {115, 200}, {115, 200}, true},
    };
    for (const Case& c : cases) {
        QPixmapCache::clear();
        QWidget screen;
        auto* box = new PictureBox(&screen);
        box->setBorder(true);
        box->resize(c.built);
        box->setPicture("title", titlePicture, title);
        if (c.replaced) box->setPicture("104", portraitPicture); // drawn at its paint
        box->resize(c.shown);
        const QImage shown = box->grab().toImage();
        EXPECT_EQ(shown, drawnHere(c.replaced ? portraitPicture : titlePicture, c.shown, true)) << c.what;
        EXPECT_EQ(box->drawings(), 1) << c.what;
    }
}

TEST(PictureBox, AScreenOpenedAgainIsNotDrawnAheadAgain)
{
    // the drawing kept from the screen's last showing serves its next: nothing is drawn anew
    QPixmapCache::clear();
    PictureCatalogue catalogue;
    const QString title = *PictureCatalogue::any("title");
    const int before = PictureBox::drawingsAhead();
    QImage first;
    for (int opened = 0; opened < 3; ++opened) {
        QWidget screen;
        auto* box = new PictureBox(&screen);
        box->resize(445, 253);
        box->setPicture("title", catalogue.renderer(title), title);
        const QImage shown = box->grab().toImage();
        if (opened == 0) first = shown;
        EXPECT_EQ(shown, first) << "opened " << opened;
    }
    EXPECT_EQ(PictureBox::drawingsAhead() - before, 1);
    // at another size it is drawn ahead again
    QWidget screen;
    auto* box = new PictureBox(&screen);
    box->resize(200, 120);
    box->setPicture("title", catalogue.renderer(title), title);
    const QImage shown = box->grab().toImage();
    EXPECT_EQ(PictureBox::drawingsAhead() - before, 2);
    EXPECT_EQ(shown, drawnHere(catalogue.renderer(title), {200, 120}, false));
}

TEST(PictureBox, ANewRendererIsNeverTakenForAnOldOne)
{
    // a picture read again (its renderer gone, a new one perhaps at the same address) is drawn anew
    PictureCatalogue catalogue;
    const QString resource = *PictureCatalogue::bitmap("101");
    PictureBox box;
    box.resize(40, 40);
    for (int k = 0; k < 3; ++k) {
        auto picture = std::make_shared<QSvgRenderer>(resource);
        ASSERT_TRUE(picture->isValid());
        box.setPicture("101", picture);
        box.grab();
        box.clearPicture();
    }
    EXPECT_EQ(box.drawings(), 3);
}

TEST(PictureBox, APictureKnownByItsFileIsDrawnOnceWhateverReadsIt)
{
    // every new game reads its pictures again: the drawings made for the first still serve, so
    // what is kept does not grow with the games played
    QPixmapCache::clear();
    const QString resource = *PictureCatalogue::bitmap("101");
    int drawings = 0;
    QImage first;
    for (int game = 0; game < 3; ++game) {
        PictureCatalogue catalogue;
        PictureBox box;
        box.resize(40, 40);
        box.setPicture("101", catalogue.renderer(resource), resource);
        const QImage shown = box.grab().toImage();
        if (game == 0) first = shown;
        EXPECT_EQ(shown, first);
        drawings += box.drawings();
    }
    EXPECT_EQ(drawings, 1);
}

} // namespace
} // namespace dusk
