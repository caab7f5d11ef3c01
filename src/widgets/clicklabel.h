#pragma once
// A label that answers clicks (and, when it does, Enter and Space with the keyboard focus on it),
// and whose long texts (the townsfolk's stories, the road's messages)
// are drawn a little smaller when they would not fit its box at its own size, so that nothing is
// cut off. Its lines break between words, and a word wider than the box (a long name without
// blanks) is broken where the box ends rather than running past it. Its texts are news (see
// NewsLabel). Over a picture it can draw a thin edge around its letters, in a colour that stands
// out from the letters' own, so that they read whatever part of the picture lies under them.
#include "newslabel.h"
#include <QImage>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTextOption>

namespace dusk {

class ClickLabel : public NewsLabel {
    Q_OBJECT
    Q_PROPERTY(QColor edge READ edge WRITE setEdge)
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
    // How the text is laid out in the box when the label wraps: at word boundaries, and within a
    // word only where the word alone is wider than the box.
    QTextOption wrapping() const;

    // The colour of the edge around the letters; none while it is invalid (the default).
    QColor edge() const { return edge_; }
    void setEdge(const QColor& colour)
    {
        edge_ = colour;
        update();
    }
    // How far the edge reaches beyond the letters, in pixels of the screen at scale 1.
    static constexpr int kEdgeWidth = 2;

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
    // The edge around the letters of the text as drawn in font f, for the label's size and the
    // screen's pixel ratio, and how far the letters are moved to leave room for it.
    struct Edging {
        QImage image;
        QPointF shift;
    };
    const Edging& edging(const QFont& f) const;

    QColor edge_;
    // the last font worked out, for the text, font and box it was worked out for
    mutable struct {
        QString text;
        QFont font;
        QSize box;
        QFont fitting;
    } fitted_;
    // the last edge drawn, for the text, font, size, pixel ratio and colour it was drawn for
    mutable struct {
        QString text;
        QFont font;
        QSize size;
        qreal ratio = 0;
        QColor colour;
        Edging drawn;
    } edged_;
};

} // namespace dusk
