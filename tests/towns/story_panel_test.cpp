// Everything the townsfolk can say is shown whole in the story panel of its town: a text too long
// for the panel at the screen's font is drawn smaller, never cut off, and never below a size that
// is still readable; a name too long for a line is broken at the panel's edge.
#include "../common/screensgame.h"
#include "core/dialogue.h"
#include "game/forms.h"
#include "widgets/clicklabel.h"
#include <QApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <climits>
#include <gtest/gtest.h>

namespace dusk {
namespace {

// Every text a visit can show in a town: each service at every point of the three story lines,
// with the prayer granted and refused, and every tome of the library, said to a character of
// that name.
QSet<QString> everythingSaidIn(TownCode town, const QString& name = QStringLiteral("Ada"))
{
    QSet<QString> texts;
    for (int s1 = 0; s1 <= 9; ++s1)
        for (int s2 = 0; s2 <= 3; ++s2)
            for (int s3 = 0; s3 <= 4; ++s3)
                for (int prayed : {0, -1}) {
                    Character pc;
                    pc.pclass = 1;
                    pc.pname = name;
                    pc.plvl = 5;
                    pc.special[0] = s1;
                    pc.special[1] = s2;
                    pc.special[2] = s3;
                    pc.prayed = i16(prayed);
                    Character c = pc;
                    texts << prayAtHealer(town, c).text;
                    texts << hearRumours(town, pc).text << visitQuestGiver(town, pc).text;
                    c = pc;
                    texts << visitGuildHall(town, c).text;
                }
    for (int roll = 1; roll <= 4; ++roll) texts << readAtLibrary(town, roll).text;
    texts.remove(QString());
    return texts;
}

// A paint device that keeps every piece of text drawn on it, where it was drawn and what it said,
// with no clipping: text that a label draws past its own edge, cut off on screen, shows here.
class TextSpy final : public QPaintDevice {
public:
    struct Piece {
        QRectF rect;
        QString text;
    };
    explicit TextSpy(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QList<Piece>& pieces() const { return engine_.pieces; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    struct Engine final : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform) transform = state.transform();
        }
        void drawTextItem(const QPointF& at, const QTextItem& item) override
        {
            const QRectF rect(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            pieces.append({transform.mapRect(rect), item.text()});
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        Type type() const override { return User; }
        QTransform transform;
        QList<TextSpy::Piece> pieces;
    };
    QSize size_;
    mutable Engine engine_;
};

// Draws the label as it paints itself and checks that all its text lies within its box, every
// letter of it drawn: nothing cut off at the right or at the bottom, nothing left out.
void expectDrawnWhole(ClickLabel* label, const char* where)
{
    TextSpy spy(label->size());
    {
        QPainter painter(&spy);
        label->render(&painter);
    }
    const QRectF box = label->contentsRect();
    QString drawn;
    for (const TextSpy::Piece& piece : spy.pieces()) {
        EXPECT_LE(piece.rect.right(), box.right() + 1) << where << ": \"" << qPrintable(piece.text)
                                                       << "\" runs past the right edge in: " << qPrintable(label->text());
        EXPECT_LE(piece.rect.bottom(), box.bottom() + 1) << where << ": \"" << qPrintable(piece.text)
                                                         << "\" runs past the bottom in: " << qPrintable(label->text());
        drawn += piece.text;
    }
    const auto letters = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
    EXPECT_EQ(letters(drawn), letters(label->text())) << where;
}

TEST(StoryPanel, EveryTextOfATownIsShownWhole)
{
    ScreensGame test; // with the game's fonts
    Game& game = test.game;
    game.pc.pclass = 1;
    game.pc.pclassname = QStringLiteral("Warrior");
    for (auto [town, form] : {std::pair(TownCode::SafeHaven, forms::Area1), std::pair(TownCode::Eclipse, forms::Area2)}) {
        Screen* screen = game.screens.show(form);
        ASSERT_NE(screen, nullptr);
        auto* panel = screen->findChild<ClickLabel*>(QStringLiteral("StoryTxt"));
        ASSERT_NE(panel, nullptr);
        const QSet<QString> texts = everythingSaidIn(town);
        EXPECT_GT(texts.size(), 10) << form.latin1();
        int smaller = 0;
        for (const QString& text : texts) {
            panel->setText(text);
            const QFont f = panel->fittingFont();
            const QRect box = panel->contentsRect();
            QString drawn = text;
            drawn.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const int height = QFontMetrics(f).boundingRect(box, int(panel->alignment()) | Qt::TextWordWrap, drawn).height();
            EXPECT_LE(height, box.height()) << form.latin1() << ": cut off at " << f.pixelSize() << " px: " << qPrintable(text);
            EXPECT_GE(f.pixelSize(), 9) << qPrintable(text);
            if (f.pixelSize() < QFontInfo(panel->font()).pixelSize()) ++smaller;
        }
        EXPECT_GT(smaller, 0) << form.latin1() << ": the longest texts do not fit at the screen's own size";
        game.screens.close(form);
    }
}

// A name without blanks, wider than the panel, is broken where the panel ends: every text that
// greets the character by it is drawn inside the panel, every letter of it, in every town; short
// names and texts with no name come out whole as ever.
TEST(StoryPanel, ALongNameIsBrokenAtThePanelsEdge)
{
    ScreensGame test; // with the game's fonts
    Game& game = test.game;
    game.pc.pclass = 1;
    game.pc.pclassname = QStringLiteral("Warrior");
    const QString names[] = {QStringLiteral("Ada"), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW"),
                             QStringLiteral("Bartholomewthegreatestwarrioroftheeasternlands")};
    for (auto [town, form] : {std::pair(TownCode::SafeHaven, forms::Area1), std::pair(TownCode::Eclipse, forms::Area2)}) {
        Screen* screen = game.screens.show(form);
        ASSERT_NE(screen, nullptr);
        auto* panel = screen->findChild<ClickLabel*>(QStringLiteral("StoryTxt"));
        ASSERT_NE(panel, nullptr);
        panel->show();
        for (const QString& name : names) {
            const QSet<QString> texts = everythingSaidIn(town, name);
            int greeted = 0;
            for (const QString& text : texts) {
                greeted += text.contains(name);
                panel->setText(text);
                expectDrawnWhole(panel, form.latin1());
            }
            EXPECT_GE(greeted, 3) << form.latin1() << " greets " << qPrintable(name) << " too seldom";
        }
        game.screens.close(form);
    }
}

} // namespace
} // namespace dusk
