// The game's style draws every button with one palette for each set of colours. Fusion names what
// it keeps in Qt's pixmap cache after the palette it is given, and Qt 6.4 keeps those names for
// good: were each new button drawn with a palette of its own, as Qt gives every widget, the game
// would grow with every screen it shows.
#include "app/look.h"
#include <QApplication>
#include <QImage>
#include <QList>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace dusk {
namespace {

// Fusion, noting the palette of every button face it is asked to draw.
class NotingStyle final : public QProxyStyle {
public:
    NotingStyle(std::set<qint64>& keys, QList<QColor>& faces)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), keys_(keys), faces_(faces)
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelButtonCommand) {
            keys_.insert(option->palette.cacheKey());
            faces_.append(option->palette.color(QPalette::Button));
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    std::set<qint64>& keys_;
    QList<QColor>& faces_;
};

struct Look : ::testing::Test {
    std::set<qint64> keys;
    QList<QColor> faces;

    void SetUp() override
    {
        setUpLook(*qApp); // the game's colours: a palette of the program's own, which every widget copies
        QApplication::setStyle(classicStyle(new NotingStyle(keys, faces)));
    }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    // A window of two buttons, as a screen is made at each showing, drawn once and gone.
    void showAndClose(const QColor& face = {})
    {
        QWidget window;
        window.resize(200, 80);
        auto* go = new QPushButton(QStringLiteral("Go"), &window);
        go->setGeometry(10, 10, 80, 25);
        go->setDefault(true);
        auto* stay = new QPushButton(QStringLiteral("Stay"), &window);
        stay->setGeometry(100, 10, 80, 25);
        if (face.isValid()) {
            QPalette own = stay->palette();
            own.setColor(QPalette::Button, face);
            stay->setPalette(own);
        }
        window.show();
        window.grab();
    }
};

TEST_F(Look, ButtonsOfEveryShowingAreDrawnWithTheSamePalettes)
{
    showAndClose();
    const std::size_t first = keys.size();
    ASSERT_GE(first, 1u) << "the buttons were drawn";
    for (int showing = 0; showing < 40; ++showing) showAndClose();
    EXPECT_EQ(keys.size(), first) << "each showing drew its buttons under new names in the pixmap cache";
}

TEST_F(Look, AButtonOfItsOwnColourKeepsItsColour)
{
    const QColor red(0xc0, 0x20, 0x20);
    for (int showing = 0; showing < 10; ++showing) showAndClose(red);
    EXPECT_TRUE(faces.contains(red)) << "the red button was drawn with another colour";
    EXPECT_TRUE(faces.contains(QApplication::palette().color(QPalette::Button))) << "the plain button was drawn red";
    EXPECT_EQ(keys.size(), 2u) << "one palette for each set of colours";
}

// A window with a button in each state, as the player sees it.
QImage buttonsInEveryState()
{
    QWidget window;
    window.resize(300, 40);
    auto* enabled = new QPushButton(QStringLiteral("Attack"), &window);
    enabled->setGeometry(10, 10, 80, 25);
    auto* disabled = new QPushButton(QStringLiteral("Ranged Attack"), &window);
    disabled->setGeometry(100, 10, 90, 25);
    disabled->setEnabled(false);
    auto* checked = new QPushButton(QStringLiteral("Defend"), &window);
    checked->setGeometry(200, 10, 80, 25);
    checked->setCheckable(true);
    checked->setChecked(true);
    window.show();
    return window.grab().toImage();
}

TEST(LookOfButtons, EachStateLooksAsFusionDrawsIt)
{
    // one palette for a set of colours, but each button keeps its own state's colours: a disabled
    // button drawn after enabled ones must still look disabled
    setUpLook(*qApp);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage fusion = buttonsInEveryState();
    QApplication::setStyle(classicStyle());
    for (int showing = 0; showing < 3; ++showing) EXPECT_EQ(buttonsInEveryState(), fusion) << "showing " << showing;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

} // namespace
} // namespace dusk
