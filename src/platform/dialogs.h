#pragma once
// The dialogs the game asks the player with. The real ones are Qt's; the script mode answers from
// its queue instead.
#include <QString>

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

// Qt's message box, input dialog and file dialog.
class QtDialogs final : public Dialogs {
public:
    MsgAnswer messageBox(QWidget* parent, const QString& text, const QString& title, MsgButtons buttons) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText) override;
    QString fileDialog(QWidget* parent, const FileDialogSettings& settings) override;
};

QString gameTitle();

} // namespace dusk
