#pragma once
// For the benchmarks: a new Warrior walks the Whispering Woods between the towns by the travel
// timer, headless. A monster that steps onto the road is cleared through the state before the next
// tick, and arrival in a town sends him out again, so that every tick is a tick of the walk.
#include "app/screens.h"
#include "core/classrules.h"
#include "game/forms.h"
#include "game/game.h"
#include "widgets/dialogs.h"
#include "widgets/gametimer.h"
#include "system/random.h"
#include "sound/soundoutput.h"
#include <QPushButton>
#include <functional>

namespace dusk {

class RoadWalk {
public:
    // dialogs: the answers to any dialog; settle: what the caller runs after each action to let the
    // game finish it. The walk takes the same steps from the same seed every time.
    RoadWalk(Dialogs& dialogs, std::function<void()> settle)
        : game_(Services{dialogs, random_, sound, QStringLiteral("."), true}), settle_(std::move(settle))
    {
        random_.pinSeed(7);
        defineScreens(game_);
        game_.pc.pclass = 1;
        game_.pc.pname = QStringLiteral("Bench");
        ApplyClassRules(game_.pc, game_.fight);
        depart();
    }

    // The road ready for the next tick: out of any fight, out of town, walking.
    GameTimer* ready()
    {
        if (game_.mon.infight == kTrue) {
            ++fights;
            game_.mon.infight = kFalse;
            game_.mon.monactive = kFalse;
        }
        Screen* road = game_.screens.find(forms::Encounter);
        if (!road) {
            ++arrivals;
            depart();
            road = game_.screens.find(forms::Encounter);
        }
        auto* timer = road->findChild<GameTimer*>(QStringLiteral("Timer1"));
        if (!timer->isEnabled()) {
            road->findChild<QPushButton*>(QStringLiteral("moveahead"))->click();
            settle_();
        }
        return timer;
    }

    // Ends the walk: every screen closed.
    ~RoadWalk()
    {
        game_.screens.closeAll();
        settle_();
    }

    RecordingSoundOutput sound; // what the walk played, for the caller to empty now and then
    long fights = 0, arrivals = 0;

private:
    void depart()
    {
        game_.screens.closeAll();
        settle_();
        TravelState& t = game_.travel;
        t.tier = 1;
        t.route = 2;
        t.destname = QStringLiteral("Eclipse");
        t.originname = QStringLiteral("Safe Haven");
        t.placename = QStringLiteral("Whispering Woods");
        game_.screens.show(forms::Encounter);
        settle_();
    }

    GameRandom random_;
    Game game_;
    std::function<void()> settle_;
};

} // namespace dusk
