/*
 * Puts the game's own accessibility interfaces in place of Qt's for its screens and their buttons,
 * labels and pictures; every other widget gets nullptr from the factory and keeps Qt's reading.
 * ScreenAccessible lists a screen's non-window, non-decoration child widgets as its children, and
 * ControlAccessible gives each one a role, a spoken name, a state and, when it answers clicks, a
 * Press action that clicks it later from the event loop. ShowingWatcher watches the paints of
 * labels and pictures and sends a show or hide event when what they show turns blank or back.
 * installAccessibility must run before the interfaces are first asked for, and followWhatShows
 * once for each screen.
 */
#include "accessibility.h"
#include "../widgets/clicklabel.h"
#include "../widgets/playercontrols.h"
#include "../widgets/picturebox.h"
#include "../widgets/screen.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegion>

namespace dusk {

namespace {

// The key comes from the '&' in a button's caption, so "&Attack" gives Alt+A; a caption without
// '&', or a widget that is not a button, gives an empty sequence.
QKeySequence accessKey(const QWidget* w)
{
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button ? QKeySequence::mnemonic(button->text()) : QKeySequence();
}

// A screen: a window (the merchant a dialog) named by its title, without its decoration.
class ScreenAccessible final : public QAccessibleWidget {
public:
    explicit ScreenAccessible(QWidget* screen) : QAccessibleWidget(screen, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        return widget()->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }
    int childCount() const override { return int(controls().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> all = controls();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child ? int(controls().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    // Built again at each query, so a child's index holds only until the screen's children change;
    // child windows, such as a dialog parented to the screen, are left out of this list.
    QList<QWidget*> controls() const
    {
        QList<QWidget*> out;
        for (QObject* o : widget()->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !isDecoration(w)) out.append(w);
        return out;
    }
};

// A button, label or picture of a screen. Whatever answers clicks is a button with a Press action.
class ControlAccessible final : public QAccessibleWidget {
public:
    // No role is passed here because role() below works it out at each query.
    explicit ControlAccessible(QWidget* control) : QAccessibleWidget(control) {}

    QAccessible::Role role() const override
    {
        if (answersClicks(widget())) return QAccessible::Button;
        if (qobject_cast<const PictureBox*>(widget())) return QAccessible::Graphic;
        return QAccessible::StaticText;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) return spokenText(widget());
        if (t == QAccessible::Accelerator) return accessKey(widget()).toString(QKeySequence::NativeText);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (showsNothing(widget())) s.invisible = true;
        if (const auto* button = qobject_cast<const QPushButton*>(widget())) {
            s.pressed = button->isDown();
            s.defaultButton = button->isDefault();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Prepended so that Press comes first, ahead of the base class's actions.
        if (pressable()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction()) return QAccessibleWidget::doAction(action);
        if (!pressable()) return;
        // the click comes from the event loop once the screen reader has its answer: a dialog the
        // click opens waits for the player in an event loop of its own
        QWidget* w = widget();
        // Queued on the control as its context, so the call is dropped if the control is destroyed
        // first; enabled and visible are checked again because either may change before the call
        // runs.
        QMetaObject::invokeMethod(
            w, [w] { if (w->isEnabled() && w->isVisible()) clickControl(w); }, Qt::QueuedConnection);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        const QKeySequence key = accessKey(widget());
        if (action == pressAction() && !key.isEmpty()) return {key.toString(QKeySequence::NativeText)};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    bool pressable() const
    {
        const QWidget* w = widget();
        return answersClicks(w) && w->isEnabled() && w->isVisible() && !showsNothing(w);
    }
};

// The class name is not used; only the object's type decides. A returned interface passes to Qt's
// accessibility, and nullptr leaves the object to the next factory or to Qt itself.
QAccessibleInterface* gameInterface(const QString&, QObject* object)
{
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (qobject_cast<Screen*>(w)) return new ScreenAccessible(w);
    if (!qobject_cast<Screen*>(w->window())) return nullptr; // a dialog of Qt's
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<PictureBox*>(w))
        return new ControlAccessible(w);
    return nullptr;
}

// Tells the screen reader when a control turns blank or shows something again: a label's text
// and a picture are set from anywhere, and a paint follows every change.
class ShowingWatcher final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Always returns false, so the paint goes ahead.
        if (event->type() != QEvent::Paint || !QAccessible::isActive()) return false;
        auto* w = static_cast<QWidget*>(watched);
        const bool shows = !showsNothing(w);
        // The property holds what was last reported; a widget has none before its first paint, so
        // that paint always sends an event, e.g. ObjectHide for a blank label.
        const QVariant before = w->property(kShown);
        if (before.isValid() && before.toBool() == shows) return false;
        w->setProperty(kShown, shows);
        QAccessibleEvent changed(w, shows ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&changed);
        return false;
    }

private:
    static constexpr const char* kShown = "duskShownToScreenReader";
};

} // namespace

void followWhatShows(QWidget* screen)
{
    // One watcher serves every screen; only the labels and pictures the screen has at this call
    // are followed.
    static ShowingWatcher watcher;
    for (QWidget* w : screen->findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(w) || qobject_cast<PictureBox*>(w)) w->installEventFilter(&watcher);
}

void installAccessibility()
{
    // The static's initialiser runs once, which is what turns every later call into a no-op.
    static const bool installed = [] {
        QAccessible::installFactory(gameInterface);
        return true;
    }();
    (void)installed;
}

} // namespace dusk
