#include "screen.h"
#include "playercontrols.h"
#include "clicklabel.h"
#include "../system/logging.h"
#include "picturebox.h"
#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcutEvent>
#include <algorithm>
#include <utility>

namespace dusk {

namespace {

// Fonts are given as "family,size[,bold][,italic]" in the forms, sizes in points at 96 dots per
// inch, so they keep their proportion to the pixel-placed controls on any display.
void applyClassicFont(QWidget* w)
{
    const QVariant given = w->property("classicFont");
    if (!given.isValid()) return;
    const QStringList parts = given.toString().split(QLatin1Char(','));
    // the family the game names, or straight away the one that stands in for it here: a family
    // that is not installed costs a search for its fallbacks
    QFont font(QFont::substitute(parts.value(0).trimmed()));
    font.setPixelSize(qRound(parts.value(1).toDouble() * 96.0 / 72.0));
    font.setBold(parts.contains(QStringLiteral("bold")));
    font.setItalic(parts.contains(QStringLiteral("italic")));
    w->setFont(font);
}

} // namespace

Screen::Screen(ScreenRegistry& registry, FormName form, QWidget* parent)
    : QWidget(parent, Qt::Window), screens_(registry)
{
    setObjectName(form.toString());
}

void Screen::prepareControls()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    applyClassicFont(this);
    const auto children = findChildren<QWidget*>();
    for (QWidget* w : children) applyClassicFont(w);
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        // whether it wraps is decided when the label is first shown: its font is only loaded then
        label->installEventFilter(this);
    }
    // Every label and picture takes the clicks on it, with or without a handler: a click on a
    // portrait that does nothing never reaches the picture beneath it.
    for (QWidget* w : children)
        if (qobject_cast<QAbstractButton*>(w)) {
            w->raise(); // buttons lie above every picture and label
            w->installEventFilter(this);
        }
    // a picture or label that answers clicks is played from the keyboard as a button is; one that
    // does nothing on a click takes no focus
    for (QWidget* w : children)
        if (qobject_cast<PictureBox*>(w) || qobject_cast<ClickLabel*>(w)) {
            w->setFocusPolicy(answersClicks(w) ? Qt::StrongFocus : Qt::NoFocus);
            if (answersClicks(w)) w->installEventFilter(this);
        }
    orderTabStops();
}

// Watches the labels until they are first shown, the buttons for their access keys, and every
// control that takes the focus for a focus that lands where nothing shows.
bool Screen::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        // A dialog's window goes as it is answered, a moment before the game has the answer: a
        // click or key that comes in that moment (a quick player's next one) does nothing, as it
        // does while the dialog shows, so no handler starts under the one that waits for the answer.
        if (screens_.dialogOpen()) return true;
        break;
    default:
        break;
    }
    if (event->type() == QEvent::Show) {
        if (auto* label = qobject_cast<QLabel*>(watched); label && !label->property(kWrapDecided).toBool()) {
            // labels wrap their words within their box, but a label one line high keeps its line
            // whole (the replacement fonts are a pixel wider here and there than the originals)
            label->setWordWrap(label->height() >= 2 * label->fontMetrics().height());
            label->setProperty(kWrapDecided, true);
            if (label->focusPolicy() == Qt::NoFocus) label->removeEventFilter(this);
        }
        // a button that comes up over the one with the focus (Advance over Onward) takes the
        // focus's place: the focus goes on from the button it can no longer be seen on
        if (qobject_cast<QAbstractButton*>(watched))
            if (QWidget* focus = focusWidget(); focus && focus != watched)
                passOverBlankFocus(focus, Qt::TabFocusReason);
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        passOverBlankFocus(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
        return false;
    }
    if (event->type() != QEvent::Shortcut) return QWidget::eventFilter(watched, event);
    // an access key clicks its button at once, as a mouse click does, rather than a moment later as
    // Qt's own buttons do: keys pressed one after another then act in their order, and a click can
    // never come due behind a dialog that an earlier key opened
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false; // Qt moves the focus among them
    if (button->isEnabled() && button->isVisible()) {
        button->setFocus(Qt::ShortcutFocusReason);
        button->click();
    }
    return true;
}

// Tab goes through the controls as the eye reads the screen: row by row from the top, left to
// right within a row. Qt itself passes over the hidden and disabled ones.
void Screen::orderTabStops()
{
    QList<QWidget*> stops;
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus) stops.append(w);
    sortInReadingOrder(stops, this);
    for (qsizetype k = 1; k < stops.size(); ++k) setTabOrder(stops[k - 1], stops[k]);
}

// Tab and Shift+Tab pass over the controls where nothing shows.
bool Screen::focusNextPrevChild(bool next)
{
    for (int k = 0; k < 64; ++k) { // a screen where nothing at all shows lets the focus rest
        if (!QWidget::focusNextPrevChild(next)) return false;
        const QWidget* now = focusWidget();
        if (!now || !showsNothing(now)) break;
    }
    return true;
}

// Nor does the focus rest where nothing shows when it comes another way (the first focus of a
// screen, a click on a blank text): it goes on to the next control the way it came, once the event
// that brought it has been handled.
void Screen::passOverBlankFocus(QWidget* control, Qt::FocusReason reason)
{
    if (!showsNothing(control)) {
        blankFocusHops_ = 0;
        return;
    }
    const bool forward = reason != Qt::BacktabFocusReason;
    QMetaObject::invokeMethod(
        this,
        [this, control = QPointer<QWidget>(control), forward] {
            // a screen where nothing at all can take the focus lets it rest after one round
            if (!control || !control->hasFocus() || !showsNothing(control) || ++blankFocusHops_ > 64) return;
            focusNextPrevChild(forward);
        },
        Qt::QueuedConnection);
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    // Enter clicks the button that has the focus, as Space does (a held key clicks once)
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && button && !event->isAutoRepeat() && button->isEnabled() && button->isVisible() &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        button->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Screen::closeEvent(QCloseEvent* event)
{
    event->accept();
    screens_.closed(this);
}

void Screen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) screens_.raised(this);
    QWidget::changeEvent(event);
}

ScreenRegistry::~ScreenRegistry()
{
    const auto left = open_ + std::exchange(unloadLater_, {});
    open_.clear();
    for (const auto& s : left) delete s.data();
}

void ScreenRegistry::define(FormName form, Factory factory) { factories_.insert(form.toString(), std::move(factory)); }

Screen* ScreenRegistry::find(const QString& form) const
{
    for (const auto& s : open_)
        if (s && s->formName() == form) return s;
    return nullptr;
}

Screen* ScreenRegistry::show(FormName form, bool modal)
{
    if (Screen* open = find(form)) {
        qCDebug(logScreens, "raise %s", form.latin1());
        open->raise();
        open->activateWindow();
        raised(open);
        return open;
    }
    const auto factory = factories_.constFind(form.toString());
    if (factory == factories_.constEnd()) {
        qCWarning(logScreens, "the screen %s is not part of this game yet", form.latin1());
        return nullptr;
    }
    qCDebug(logScreens, "show %s%s", form.latin1(), modal ? " (modal)" : "");
    Screen* screen = (*factory)();
    open_.append(screen);
    if (modal) {
        screen->setWindowModality(Qt::ApplicationModal);
        modal_.append(screen);
        clock_.hold();
    }
    emit loading(screen);
    screen->load();
    if (!open_.contains(screen)) return nullptr; // its load closed it again
    if (screen->centred())
        if (QScreen* display = QGuiApplication::primaryScreen()) {
            // centred on the display, the window's frame (placed by its top left corner) and edges
            // on it where there is room, and its top left corner on it where there is not
            const QRect free = display->availableGeometry();
            const QPoint centred = free.center() - screen->rect().center();
            const QPoint last = free.bottomRight() + QPoint(1, 1) - QPoint(screen->width(), screen->height()) -
                                QPoint(kWindowFrame.width(), kWindowFrame.height());
            screen->move(std::max(free.left(), std::min(centred.x(), last.x())),
                         std::max(free.top(), std::min(centred.y(), last.y())));
        }
    screen->show();
    screen->raise();
    screen->activateWindow();
    return screen;
}

void ScreenRegistry::close(FormName form)
{
    if (Screen* screen = find(form)) screen->close();
}

void ScreenRegistry::closeAll()
{
    closingAll_ = true;
    for (const auto& s : QList<QPointer<Screen>>(open_))
        if (s) s->close();
    closingAll_ = false;
}

bool ScreenRegistry::isModal(const Screen* screen) const { return modal_.contains(screen); }

QList<Screen*> ScreenRegistry::openScreens() const
{
    QList<Screen*> out;
    for (auto it = open_.crbegin(); it != open_.crend(); ++it)
        if (*it) out.append(*it);
    return out;
}

bool ScreenRegistry::blockedByModal(const Screen* screen) const
{
    const qsizetype mine = open_.indexOf(const_cast<Screen*>(screen));
    for (qsizetype k = open_.size() - 1; k > mine; --k)
        if (modal_.contains(open_[k].data())) return true;
    return false;
}

void ScreenRegistry::closed(Screen* screen)
{
    const qsizetype at = open_.indexOf(screen);
    if (at < 0) return;
    open_.removeAt(at);
    qCDebug(logScreens, "closed %s", qUtf8Printable(screen->formName()));
    if (modal_.removeAll(screen) > 0) clock_.release();
    screen->hide();
    if (dialogOpen()) {
        for (const auto& owner : dialogOwners_)
            if (owner && (owner == screen || screen->isAncestorOf(owner))) {
                qCWarning(logScreens, "the screen %s closed under an open dialog", qUtf8Printable(screen->formName()));
                emit closedUnderDialog(screen->formName());
                break;
            }
        unloadLater_.append(screen);
    } else {
        screen->deleteLater();
    }
    if (open_.isEmpty() && !closingAll_ && !checkPending_) {
        checkPending_ = true;
        QMetaObject::invokeMethod(this, &ScreenRegistry::checkScreensLeft, Qt::QueuedConnection);
    }
}

void ScreenRegistry::dialogOpened(QWidget* parent)
{
    dialogOwners_.append(parent);
    clock_.hold();
}

void ScreenRegistry::dialogClosed(QWidget* parent)
{
    qsizetype at = dialogOwners_.lastIndexOf(parent);
    if (at < 0) at = dialogOwners_.lastIndexOf(QPointer<QWidget>()); // its parent has gone meanwhile
    if (at >= 0) dialogOwners_.removeAt(at);
    clock_.release();
    if (dialogOpen()) return;
    for (const auto& s : std::exchange(unloadLater_, {}))
        if (s) s->deleteLater();
}

void ScreenRegistry::raised(Screen* screen)
{
    const qsizetype at = open_.indexOf(screen);
    if (at >= 0 && at != open_.size() - 1) open_.move(at, open_.size() - 1);
}

void ScreenRegistry::checkScreensLeft()
{
    checkPending_ = false;
    if (open_.isEmpty()) emit noScreensLeft();
}

} // namespace dusk
