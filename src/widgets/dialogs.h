#pragma once
// The dialogs the game asks the player with. The real ones are Qt's; the script mode answers from
// its queue instead.
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace dusk {

enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

struct FileDialogSettings {
    bool save = false;          // a save dialog, else an open dialog
    QString folder;             // where it opens
    QString fileName;           // the initial file name
    QString filter;             // a pattern such as "*.rpg"
    QString defaultExtension;   // added to a name typed without one (save only)
    bool confirmOverwrite = false;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message box; an empty title shows the game's name, as the old message boxes did.
    virtual MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) = 0;
    // An input box; cancelling gives an empty text.
    virtual QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // A file dialog; cancelling gives an empty text.
    virtual QString fileDialog(QWidget* parent, const FileDialogSettings& settings) = 0;
};

// Qt's message box, input dialog and file dialog. Each is made on the heap and watched: should
// its parent go while it is open, the dialog goes with it and counts as cancelled, instead of
// being freed twice.
class QtDialogs final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileDialog(QWidget* parent, const FileDialogSettings& settings) override;

    // Called with each dialog once it is made and set up, just before it opens (a replay answers it).
    void onOpening(std::function<void(QDialog&)> opening) { opening_ = std::move(opening); }

private:
    template <typename D, typename Read>
    auto answerOf(D* dialog, Read read) -> decltype(read(*dialog, 0));

    std::function<void(QDialog&)> opening_;
};

class ScreenRegistry;

// The dialogs as the game opens them: any dialog the inner one shows is open, for the screen
// registry, from the moment it is asked for until it is answered, so the game's clock stands still
// meanwhile and no screen is unloaded under it.
class ModalDialogs final : public Dialogs {
public:
    ModalDialogs(Dialogs& inner, ScreenRegistry& screens) : inner_(inner), screens_(screens) {}
    MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileDialog(QWidget* parent, const FileDialogSettings& settings) override;

private:
    Dialogs& inner_;
    ScreenRegistry& screens_;
};

QString gameTitle();

} // namespace dusk
