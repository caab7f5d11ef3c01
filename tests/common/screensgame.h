#pragma once
// A whole game for a test that shows its screens: the game's look and fonts, every screen defined,
// dialogs declined, sound noted rather than played. Its screens are closed and gone at the end.
#include "declineddialogs.h"
#include "app/look.h"
#include "app/screens.h"
#include "game/game.h"
#include "system/random.h"
#include "sound/soundoutput.h"
#include <QApplication>

namespace dusk {

struct ScreensGame {
    DeclinedDialogs dialogs;
    GameRandom random;
    RecordingSoundOutput sound;
    Game game{Services{dialogs, random, sound, QStringLiteral("."), true}};

    ScreensGame()
    {
        setUpLook(*qApp);
        defineScreens(game);
    }
    ~ScreensGame()
    {
        game.screens.closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ScreensGame(const ScreensGame&) = delete;
    ScreensGame& operator=(const ScreensGame&) = delete;
};

} // namespace dusk
