#pragma once
// Screens: fixed-size windows made from Designer forms, loaded afresh at each showing and
// unloaded when closed, and the registry that shows, raises and closes them by name.
#include "gameclock.h"
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <utility>

namespace dusk {

class ScreenRegistry;

// Sorts a screen's controls as the eye reads them: row by row from the top, left to right within
// a row.
template <typename Control>
void sortInReadingOrder(QList<Control*>& controls, const QWidget* screen)
{
    const auto place = [screen](const QWidget* w) { return w->mapTo(screen, QPoint(0, 0)); };
    std::stable_sort(controls.begin(), controls.end(), [&](const QWidget* a, const QWidget* b) {
        const QPoint pa = place(a), pb = place(b);
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
}

// What a window manager puts around a window at most, in pixels: its title bar and borders. A
// window is placed so that it and this much more lie on the display, as far as the display has
// room (the frame itself is known only once the window is on show).
inline constexpr QSize kWindowFrame(16, 48);

// A screen's name as the game knows it ("Cview", "Encounter"). The game names each of its screens
// once, as a constant; code that opens or closes a screen uses the constant, so a misspelt screen
// is a compile error rather than a screen that never opens.
class FormName {
public:
    explicit constexpr FormName(const char* name) : name_(name) {}
    QString toString() const { return QString::fromLatin1(name_); }
    const char* latin1() const { return name_; }
    friend bool operator==(FormName a, FormName b) { return qstrcmp(a.name_, b.name_) == 0; }

private:
    const char* name_;
};

class Screen : public QWidget {
    Q_OBJECT
public:
    Screen(ScreenRegistry& registry, FormName form, QWidget* parent = nullptr);

    QString formName() const { return objectName(); }
    // The screen's load handler: runs once at each showing, before the screen appears.
    virtual void load() {}
    // Whether the screen opens centred (most do).
    virtual bool centred() const { return true; }

protected:
    // Call after setupUi and after connecting the handlers: sets the fixed size, the classic
    // fonts, plain-text labels, the buttons above every label and picture, and the order in which
    // Tab visits the controls.
    void prepareControls();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

    ScreenRegistry& screens_;

private:
    void orderTabStops();
    void passOverBlankFocus(QWidget* control, Qt::FocusReason reason);

    static constexpr const char* kWrapDecided = "duskWrapDecided";
    int blankFocusHops_ = 0;
};

class ScreenRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Screen*()>;

    ScreenRegistry() = default;
    ~ScreenRegistry() override;

    void define(FormName form, Factory factory);

    // Loads and shows the screen, or only raises it when it is already open. A modal screen
    // blocks the others until it closes; the call returns at once either way.
    Screen* show(FormName form, bool modal = false);
    // Closes (unloads) the screen; harmless when it is not open.
    void close(FormName form);
    // Closes every screen without running anything more: the end of the program.
    void closeAll();

    Screen* find(FormName form) const { return find(form.toString()); }
    // The open screen of that name, as a script names it; nullptr when it is not open.
    Screen* find(const QString& form) const;
    bool isOpen(FormName form) const { return find(form) != nullptr; }
    bool isModal(const Screen* screen) const;
    // The open screens, topmost first.
    QList<Screen*> openScreens() const;
    // True when a modal screen other than this one (and opened after it) is open.
    bool blockedByModal(const Screen* screen) const;

    // The game's clock: it stands still while a modal screen or a dialog is open.
    GameClock& clock() { return clock_; }

    // A dialog (message box, input box, file dialog) waits for the player over parent, from
    // dialogOpened to dialogClosed. Meanwhile the clock stands still, and a screen that closes is
    // hidden at once but unloaded only once no dialog is open, so a handler waiting for its
    // dialog's answer never finds its own screen gone.
    void dialogOpened(QWidget* parent);
    void dialogClosed(QWidget* parent);
    bool dialogOpen() const { return !dialogOwners_.isEmpty(); }

    // Keeps a dialog open from construction to destruction.
    class DialogScope {
    public:
        DialogScope(ScreenRegistry& screens, QWidget* parent) : screens_(screens), parent_(parent)
        {
            screens_.dialogOpened(parent);
        }
        ~DialogScope() { screens_.dialogClosed(parent_); }
        DialogScope(const DialogScope&) = delete;
        DialogScope& operator=(const DialogScope&) = delete;

    private:
        ScreenRegistry& screens_;
        QWidget* parent_;
    };

signals:
    // A screen has been made and is about to run its load handler.
    void loading(dusk::Screen* screen);
    // Emitted once the handler that closed the last open screen has finished.
    void noScreensLeft();
    // A screen closed while a dialog it owns was open: a fault of the game, which the registry
    // survives (the screen is unloaded only after the dialog) and reports.
    void closedUnderDialog(const QString& form);

private:
    friend class Screen;
    void closed(Screen* screen);
    void raised(Screen* screen);
    void checkScreensLeft();

    QMap<QString, Factory> factories_; // by form name
    QList<QPointer<Screen>> open_; // bottom first
    QList<const Screen*> modal_;
    QList<QPointer<QWidget>> dialogOwners_; // the parent of each open dialog, the latest last
    QList<QPointer<Screen>> unloadLater_;   // closed while a dialog was open
    GameClock clock_;
    bool checkPending_ = false;
    bool closingAll_ = false;
};

} // namespace dusk
