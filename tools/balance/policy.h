#pragma once
// How the balance tool plays a character: the choices of a sensible player, in one place. The
// player makes a character, raises its levels in the character view, prays at the healer, follows
// the story from the guild halls, buys the best weapon, armour and spells it can afford and then
// potions, walks the roads, drinks potions when low, fights with its class's abilities and spells,
// and flees when a fight goes badly. Every choice is one of the player's actions, taken through the
// same path as a click: the policy only reads the state to choose.
#include "game/playeraction.h"
#include "widgets/dialogs.h"
#include <QPointer>
#include <QSet>
#include <QString>
#include <optional>

namespace dusk {
class Game;
class PlayerActions;
class Screen;
} // namespace dusk

namespace dusk::balance {

// How a character's play ended.
enum class Fate { Alive, Dead, StoryDone, Stuck };

struct Result {
    int pclass = 0;
    quint64 seed = 0;
    int trips = 0;      // departures from a town
    int level = 0;
    int story = 0;      // story steps taken, 0 to 13 (storyStep)
    long long gold = 0;
    int fights = 0;     // fights won
    Fate fate = Fate::Alive;
    int route = 0;      // where the character died: the route and its distance
    int distance = 0;
    QString killer;     // and what killed it
    long long actions = 0;
};

// The steps of the story a character has taken, from its three story counters: 0 before Zisikpus,
// 13 once Galane has heard the report from the caves (the end of the story).
int storyStep(int special1, int special2, int special3);

class Policy final : public Dialogs {
public:
    // The policy answers the dialogs of the game it plays, so it comes first; play() gives it the
    // game once there is one.
    Policy(int pclass, QString name);
    void play(Game& game, PlayerActions& actions);

    // The next action, or nothing once the character's play is over (see result()).
    std::optional<PlayerAction> next(int tripLimit);

    Result& result() { return result_; }

    // The player's answers: a name for the character, No to any question (the policy never asks to
    // quit), and no file.
    MsgAnswer messageBox(QWidget*, const QString&, const QString&, MsgButtons buttons) override;
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override { return name_; }
    QString fileDialog(QWidget*, const FileDialogSettings&) override { return {}; }

private:
    std::optional<PlayerAction> onStart();
    std::optional<PlayerAction> inView();
    std::optional<PlayerAction> inTown(Screen* town, int tripLimit);
    std::optional<PlayerAction> inShop();
    std::optional<PlayerAction> atMerchant();
    std::optional<PlayerAction> onRoad(Screen* road);
    std::optional<PlayerAction> inFight();

    std::optional<PlayerAction> bestPurchase();
    bool levelDue() const;
    bool wantsToTurnBack() const;
    // The story fight the character is ready for, by its level.
    bool readyFor(int rank) const;
    int nextStoryRank() const;

    // A click on a control of a screen, if the player can make it now.
    std::optional<PlayerAction> click(const char* form, const char* control) const;

    Game* game_ = nullptr;
    PlayerActions* actions_ = nullptr;
    const int pclass_;
    const QString name_;
    Result result_;

    // this visit to a town: what has been done
    QPointer<Screen> town_;
    int hallVisits_ = 0;
    bool shopped_ = false;
    QSet<QString> refused_; // picks the merchant refused in this visit
    QString pick_;          // the pick at the merchant now

    // this trip
    QPointer<Screen> road_;
    int startSpecial_ = 0; // the story counters at the start of the trip, to see a step taken
    int rests_ = 0;
    bool turnedBack_ = false;
    bool fighting_ = false;
    bool shielded_ = false;
};

} // namespace dusk::balance
