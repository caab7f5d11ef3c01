#pragma once
// A button whose caption breaks between words onto more lines when it is wider than the button,
// as the old buttons did: the shop's item names ("Stinging Short Sword") are longer than their
// buttons are wide. The caption itself stays one text, as the game set it.
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace dusk {

class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option); // the face and the focus, no caption
        QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        if (option.state & (QStyle::State_Sunken | QStyle::State_On))
            area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
        int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        if (!style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this)) flags |= Qt::TextHideMnemonic;
        painter.drawItemText(area, flags, option.palette, isEnabled(), caption, QPalette::ButtonText);
    }
};

} // namespace dusk
