#pragma once
// A new character made as a player makes one, for the tests that play the game through its
// screens: New, Create (the class the start screen picks first, a Warrior), the name the dialogs
// give, Continue, and into the Realm, where Safe Haven opens.
#include "game/forms.h"
#include "platform/dialogs.h"
#include <utility>

namespace dusk {

// The dialogs of a player making a character: every message box answered OK, every input box with
// the name, every file dialog cancelled.
class NamingDialogs final : public Dialogs {
public:
    explicit NamingDialogs(QString name) : name_(std::move(name)) {}
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons) override { return MsgAnswer::Ok; }
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return name_; }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }

private:
    QString name_;
};

// From the start screen into Safe Haven with a new Warrior, each control clicked by
// click(FormName, const char* control), the test's own way of clicking.
template <typename Click>
void newWarriorIntoSafeHaven(Click&& click)
{
    click(forms::cselect, "Command2");
    click(forms::cselect, "Create");
    click(forms::cselect, "charname");
    click(forms::cselect, "Continue");
    click(forms::Cview, "Command3");
}

} // namespace dusk
