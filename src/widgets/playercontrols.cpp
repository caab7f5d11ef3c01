/*
 * Decides from each control's type and properties whether it answers clicks, what it says and
 * whether it shows the player nothing. showsNothing builds on the rest: decoration, an empty
 * picture box or a blank caption count first, and anything else is checked for being hidden under
 * opaque later siblings.
 */
#include "playercontrols.h"
#include "clicklabel.h"
#include "picturebox.h"
#include <QAbstractButton>
#include <QLabel>
#include <QRegion>

namespace dusk {

bool isDecoration(const QWidget* w) { return w->property("decoration").toBool(); }

namespace {

// Whether nothing beneath the control shows through it.
bool opaque(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w)) return true;
    if (const auto* picture = qobject_cast<const PictureBox*>(w)) return picture->hasPicture();
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->autoFillBackground() || label->styleSheet().contains(QLatin1String("background"));
    return false;
}

// Whether the controls above this one (its later siblings) hide it entirely, as the quest buttons
// lie under the travel buttons and the merchant's Yes and Cancel under "Sell It!".
bool covered(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w->isWindow()) return false;
    // The control's geometry is in its parent's coordinates, the same as its siblings', so their
    // rectangles can be subtracted directly.
    QRegion seen(w->geometry());
    const QObjectList& siblings = parent->children();
    // Later children paint on top of earlier ones. The loop stops as soon as nothing of the
    // control is left uncovered.
    for (qsizetype k = siblings.indexOf(const_cast<QWidget*>(w)) + 1; k < siblings.size() && !seen.isEmpty(); ++k) {
        const auto* above = qobject_cast<const QWidget*>(siblings[k]);
        // isVisibleTo(parent) lets a screen that is not yet shown still count the siblings it will
        // show.
        if (above && !above->isWindow() && above->isVisibleTo(parent) && opaque(above)) seen -= above->geometry();
    }
    return seen.isEmpty();
}

} // namespace

QString withoutAccessKey(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype k = 0; k < caption.size(); ++k) {
        // An '&' is skipped and the character after it is kept: "&Yes" gives "Yes", "&&" gives
        // "&", and a trailing '&' is dropped.
        if (caption[k] == QLatin1Char('&') && ++k == caption.size()) break;
        out += caption[k];
    }
    return out;
}

bool answersClicks(const QWidget* control)
{
    if (qobject_cast<const QAbstractButton*>(control)) return true;
    if (const auto* picture = qobject_cast<const PictureBox*>(control)) return picture->hasClickHandler();
    if (const auto* label = qobject_cast<const ClickLabel*>(control)) return label->hasClickHandler();
    return false;
}

void clickControl(QWidget* control)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) button->click();
    else if (auto* picture = qobject_cast<PictureBox*>(control)) picture->click();
    else if (auto* label = qobject_cast<ClickLabel*>(control)) label->click();
}

QString spokenText(const QWidget* control)
{
    QString text = control->accessibleName();
    if (text.isEmpty()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) text = withoutAccessKey(button->text());
        else if (const auto* label = qobject_cast<const QLabel*>(control)) text = label->text();
        else if (const auto* picture = qobject_cast<const PictureBox*>(control)) text = picture->description();
    }
    // simplified() trims the ends and turns each run of blanks or line breaks into one blank.
    return text.simplified();
}

bool showsNothing(const QWidget* control)
{
    if (isDecoration(control)) return true;
    if (const auto* picture = qobject_cast<const PictureBox*>(control)) {
        if (!picture->hasPicture()) return true;
    } else if (qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control)) {
        if (spokenText(control).isEmpty()) return true;
    }
    // A control that shows something of its own may still be wholly covered.
    return covered(control);
}

} // namespace dusk
