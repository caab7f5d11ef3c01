#pragma once
// For the tests that play the game through its screens as a player does: a whole game whose
// dialogs name a new character, and the clicks that make one (New, Create with the class the start
// screen picks first, a Warrior, the name, Continue, and into the Realm, where Safe Haven opens).
#include "app/screens.h"
#include "game/forms.h"
#include "game/game.h"
#include "widgets/dialogs.h"
#include "system/random.h"
#include "sound/soundoutput.h"
#include <QCoreApplication>
#include <QPushButton>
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

// A whole game, headless: the dialogs give the name, the seed is pinned, sound is noted rather than
// played, every screen is defined (none shown yet). Its screens are closed and gone at the end.
struct PlayedGame {
    PlayedGame(const QString& name, std::uint64_t seed) : dialogs(name)
    {
        random.pinSeed(seed);
        defineScreens(game);
    }
    ~PlayedGame()
    {
        game.screens.closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    // A control of an open screen by its name and type, or nothing.
    template <typename T = QPushButton>
    T* control(FormName form, const char* name) const
    {
        Screen* screen = game.screens.find(form);
        return screen ? screen->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    NamingDialogs dialogs;
    GameRandom random;
    RecordingSoundOutput sound;
    Game game{Services{dialogs, random, sound, QStringLiteral("."), true}};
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
