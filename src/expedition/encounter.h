#pragma once
// The expedition screen: every trip of the game, from the town gate through the woods or a dungeon,
// the fights on the way, to arrival, death or the way back. Its handlers and private procedures
// are spread over one file per concern:
//   encounter.cpp   load, exits, layouts and the status line
//   travel.cpp      the timer, Forward, Back, Turn Around, Rest and the status refresh
//   spawning.cpp    finds, rare and random monsters
//   monsterturn.cpp the monster's move and the fight layout
//   exchange.cpp    one exchange of blows
//   attacks.cpp     Attack, Ranged Attack, Attack Spell, Shield Spell
//   abilities.cpp   the class ability, Evade, potions, Defend, Advance, Retreat
//   story.cpp       the story opponents and what their fights lead to
//   death.cpp       death
#include "../core/state.h"
#include "../widgets/gametimer.h"
#include "../widgets/screen.h"
#include "ui_encounter.h"

namespace dusk {

class Game;

struct Potion; // abilities.cpp: a potion that restores a pool

class Encounter final : public Screen {
    Q_OBJECT
public:
    explicit Encounter(Game& game);
    void load() override;

private:
    // encounter.cpp
    void MessageClicked();
    void ViewStats();
    void QuitGame();
    void TestPanel();
    void TravelLayout();
    void ShowStatusLine();
    void ShowRatings();
    void ShowMessage(const QString& text);
    void ShowPicture(PictureBox* box, const QString& bitmap);
    void ShowIcon(PictureBox* box, const QString& icon);
    void LeaveFor(FormName town); // ends the trip: the town (or start screen) replaces this screen

    // travel.cpp
    void TimerTick();
    void Forward();
    void Back();
    void TurnAround();
    void RestClicked();
    void StepForward();
    void StepBack();
    void SceneForward();
    void SceneBack();
    bool StoryTriggerForward();
    bool KelorfTrigger();
    void RefreshStatus();

    // spawning.cpp
    void RollTravelEvent();
    void FindPotion(i16& count, QPushButton* button, const char* colour, const char* message);
    void RollRareMonster();
    void SpawnMonster();

    // monsterturn.cpp
    void MonsterTurn();

    // exchange.cpp
    void ResolveExchange();

    // attacks.cpp
    void Attack();
    void RangedAttack();
    void AttackSpell();
    void ShieldSpell();

    // abilities.cpp
    void AttackAbility();
    void Evade();
    void RedPotion();
    void BluePotion();
    void GreenPotion();
    void BlackPotion();
    void DrinkPotion(const Potion& potion);
    void Defend();
    void Advance();
    void Retreat();
    void ClearDamage();

    // story.cpp
    void StartStoryFight();
    void StoryFightOutcome();
    void ResetFightPanel();
    bool StorySparesTheLoser() const;

    // death.cpp
    void CheckDeath();

    Game& game_;
    Ui::Encounter ui;
    GameTimer* Timer1;
    bool gone_ = false; // the trip has ended and another screen has taken this one's place
};

} // namespace dusk
