#include "look.h"
#include "../access/accessibility.h"
#include "../widgets/firstframe.h"
#include "../pictures/pictures.h"
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QStyleOption>

namespace dusk {

namespace {

// Draws with a copy of the option, when it is of one of these kinds, that carries another palette;
// returns false, having drawn nothing, for an option of any other kind.
template <typename... Kinds, typename Draw>
bool drawWithPalette(const QStyleOption* option, const QPalette& palette, Draw draw)
{
    const auto tryKind = [&]<typename Kind>() {
        if (option->type != Kind::Type || option->version != Kind::Version) return false;
        Kind copy = *static_cast<const Kind*>(option);
        copy.palette = palette;
        draw(&copy);
        return true;
    };
    return (tryKind.template operator()<Kinds>() || ...);
}

// The game's buttons, with the old buttons' captions: a caption that is wider than the button
// breaks between words onto a second line ("Journey to Eclipse", "Attack Spell"), where Qt's draw
// it on one line and cut it off.
//
// Fusion keeps what it draws (button faces, arrows, combo boxes...) in Qt's pixmap cache under a
// name that holds the palette's cache key, and every widget's palette has a key of its own even
// when its colours are everyone's. The screens are built anew at each showing, so each showing
// drew its buttons again under new names, and Qt 6.4 keeps a name for good after its pixmap has
// left the cache: the game grew by a few hundred bytes for every button it ever showed. So the
// style draws with one palette for each set of colours: the names are as few as the colour sets,
// and a button face drawn once serves every later screen.
class ClassicStyle final : public QProxyStyle {
public:
    explicit ClassicStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (!withSharedPalette(option, [&](const QStyleOption* same) { drawPrimitive(element, same, painter, widget); }))
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto draw = [&](const QStyleOption* same) {
            drawComplexControl(control, static_cast<const QStyleOptionComplex*>(same), painter, widget);
        };
        if (!withSharedPalette(option, draw)) QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (withSharedPalette(option, [&](const QStyleOption* same) { drawControl(element, same, painter, widget); }))
            return;
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButtonLabel || !button || !button->icon.isNull() ||
            button->fontMetrics.horizontalAdvance(QString(button->text).remove(QLatin1Char('&'))) <= button->rect.width() - 4) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        if (!proxy()->styleHint(SH_UnderlineShortcut, button, widget)) flags |= Qt::TextHideMnemonic;
        QRect area = button->rect;
        if (button->state & (State_Sunken | State_On))
            area.translate(proxy()->pixelMetric(PM_ButtonShiftHorizontal, button, widget),
                           proxy()->pixelMetric(PM_ButtonShiftVertical, button, widget));
        proxy()->drawItemText(painter, area, flags, button->palette, button->state & State_Enabled, button->text,
                              QPalette::ButtonText);
    }

private:
    // Draws with a copy of the option that carries the shared palette of the option's colours, and
    // returns true; returns false, having drawn nothing, when the option carries it already (or is
    // of a kind the style does not know).
    template <typename Draw>
    bool withSharedPalette(const QStyleOption* option, Draw draw) const
    {
        if (!option) return false;
        const QPalette shared = sharedPalette(option->palette);
        if (shared.isCopyOf(option->palette)) return false;
        return drawWithPalette<QStyleOption, QStyleOptionButton, QStyleOptionComboBox, QStyleOptionComplex,
                               QStyleOptionDockWidget, QStyleOptionFocusRect, QStyleOptionFrame,
                               QStyleOptionGroupBox, QStyleOptionHeader, QStyleOptionHeaderV2,
                               QStyleOptionMenuItem, QStyleOptionProgressBar, QStyleOptionRubberBand,
                               QStyleOptionSizeGrip, QStyleOptionSlider, QStyleOptionSpinBox, QStyleOptionTab,
                               QStyleOptionTabBarBase, QStyleOptionTabWidgetFrame, QStyleOptionTitleBar,
                               QStyleOptionToolBar, QStyleOptionToolBox, QStyleOptionToolButton,
                               QStyleOptionViewItem>(option, shared, draw);
    }

    // The palette the style draws with for these colours. The game has a handful of colour sets;
    // past kMostPalettes a palette is drawn with as it is.
    QPalette sharedPalette(const QPalette& palette) const
    {
        const auto inState = [&](QPalette shared) {
            // palettes compare by their colours alone; the state they are drawn in (the colour group
            // of a disabled or inactive control) is the option's own and stays so
            shared.setCurrentColorGroup(palette.currentColorGroup());
            return shared;
        };
        for (const QPalette& known : palettes_)
            if (known == palette) return inState(known);
        if (palettes_.size() >= kMostPalettes) return palette;
        palettes_.append(palette);
        return inState(palettes_.last());
    }

    static constexpr qsizetype kMostPalettes = 64;
    mutable QList<QPalette> palettes_; // the style is used by the GUI thread alone
};

} // namespace

QStyle* classicStyle(QStyle* base)
{
    return new ClassicStyle(base ? base : QStyleFactory::create(QStringLiteral("Fusion")));
}

void setUpLook(QApplication& app)
{
    app.setStyle(classicStyle());
    QPalette p;
    const QColor face(0xd4, 0xd0, 0xc8);
    p.setColor(QPalette::Window, face);
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, face.lighter(108));
    p.setColor(QPalette::Highlight, QColor(0x0a, 0x24, 0x6a));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, Qt::white);
    p.setColor(QPalette::Midlight, face.lighter(110));
    p.setColor(QPalette::Mid, face.darker(130));
    p.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    app.setPalette(p);

    // the screens name the fonts of their time; these have the same metrics
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Old English Text MT"), QStringLiteral("Liberation Serif"));
    QFont base(QFont::substitute(QStringLiteral("MS Sans Serif")));
    base.setPixelSize(13);
    app.setFont(base);

    // the icon's SVG engine is loaded once the first screen is painted: the windows take it then
    afterFirstFrame(&app, [&app] {
        QTimer::singleShot(0, &app, [&app] { app.setWindowIcon(QIcon(PictureCatalogue::windowIcon())); });
    });
    app.setApplicationName(QStringLiteral("Duskwander"));
    app.setApplicationVersion(QStringLiteral(DUSK_VERSION));
    app.setDesktopFileName(QStringLiteral("org.duskwander.duskwander")); // the menu entry that started it
    app.setQuitOnLastWindowClosed(false); // the game ends when its last screen closes, not a dialog
    installAccessibility(); // what a screen reader finds on the screens
}

} // namespace dusk
