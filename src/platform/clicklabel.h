#pragma once
// A label that answers clicks (and, when it does, Enter and Space with the keyboard focus on it),
// and whose long texts (the townsfolk's stories, the road's messages)
// are drawn a little smaller when they would not fit its box at its own size, so that nothing is
// cut off. Its texts are news (see NewsLabel).
#include "newslabel.h"
#include <QMetaMethod>
#include <QMouseEvent>

namespace dusk {

class ClickLabel : public NewsLabel {
    Q_OBJECT
public:
    using NewsLabel::NewsLabel;
    void click()
    {
        emit clicking();
        emit clicked();
    }
    bool hasClickHandler() const { return isSignalConnected(QMetaMethod::fromSignal(&ClickLabel::clicked)); }

    // The font the text is drawn in: the label's own, or a smaller one where the text needs it.
    QFont fittingFont() const;

signals:
    // A click is about to run its handler (the session recorder notes it first).
    void clicking();
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) click();
        NewsLabel::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // the last font worked out, for the text, font and box it was worked out for
    mutable struct {
        QString text;
        QFont font;
        QSize box;
        QFont fitting;
    } fitted_;
};

} // namespace dusk
