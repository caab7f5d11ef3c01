#pragma once
// The one Game: the shared state of the character, the trip, the monster, the fight and the shop,
// and the services every screen uses. Screens get it by reference; nothing else is global.
#include "../core/shopstate.h"
#include "../core/state.h"
#include "../sound/musicservice.h"
#include "../pictures/pictures.h"
#include "../widgets/dialogs.h"
#include "../widgets/screen.h"
#include <QString>
#include <functional>

namespace dusk {

class GameRandom;
class SoundOutput;

struct Services {
    Dialogs& dialogs;
    GameRandom& random;
    SoundOutput& sound;
    QString programFolder;      // where the game's sound folder is
    // the game is driven by commands (script mode, a replay, tests): the clock is turned by hand,
    // and what an action sets off is run to its end before the next
    bool headless = false;
};

class Game {
public:
    explicit Game(const Services& services);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Character pc;
    TravelState travel;
    MonsterState mon;
    FightState fight;
    ShopState shop;

    GameRandom& random;
    MusicService sound;
    PictureCatalogue pictures;
    ScreenRegistry screens;
    // the dialogs of services, each holding the game's clock and the screens' unloading while open
    ModalDialogs dialogs;
    const QString programFolder;
    const bool headless;

    // Ends the program at once: every screen closes and no further handler runs. A handler that
    // calls it returns straight away.
    void endProgram();
    bool ended() const { return ended_; }
    void onEnd(std::function<void()> callback) { onEnd_ = std::move(callback); }

    // Where the file dialogs open: the program's folder when the game runs from it and the player
    // can write there, else (an installed game) a Duskwander folder among the player's documents.
    QString characterFolder() const;

private:
    bool ended_ = false;
    std::function<void()> onEnd_;
};

} // namespace dusk
