#include "look.h"
#include "../media/pictures.h"
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <QStyleFactory>

namespace dusk {

namespace {

// The old buttons broke a caption that is wider than the button between words onto a second line
// ("Journey to Eclipse", "Attack Spell"); Qt's draw it on one line and cut it off.
class ClassicStyle final : public QProxyStyle {
public:
    ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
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
};

} // namespace

void setUpLook(QApplication& app)
{
    app.setStyle(new ClassicStyle);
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
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPixelSize(13);
    app.setFont(base);

    app.setWindowIcon(QIcon(PictureCatalogue::windowIcon()));
    app.setApplicationName(QStringLiteral("Duskwander"));
    app.setApplicationVersion(QStringLiteral("1.5.1"));
    app.setQuitOnLastWindowClosed(false); // the game ends when its last screen closes, not a dialog
}

} // namespace dusk
