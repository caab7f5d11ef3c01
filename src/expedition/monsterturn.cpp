// The monster's turn: it closes in, and the screen shows the fight as it now stands.
#include "encounter.h"
#include "../core/expeditionrules.h"
#include "../core/numeric.h"
#include "../game/game.h"
#include "../system/random.h"

namespace dusk {

// Advances the monster by one roll and redraws the fight panel. It is reached from SpawnMonster,
// and from each step and rest while infight is kTrue. It calls RefreshStatus only while infight is
// kFalse, and RefreshStatus calls it back only while infight is kTrue, so the two never loop.
void Encounter::MonsterTurn()
{
    Character& pc = game_.pc;
    MonsterState& m = game_.mon;
    FightState& f = game_.fight;
    TravelState& t = game_.travel;
    // Outside a fight the ordinary road refresh runs first; if gone_ is set after it, the turn
    // stops there and nothing more is drawn.
    if (m.infight == kFalse) {
        RefreshStatus();
        if (gone_) return;
    }
    if (m.infight == kTrue) setWindowTitle(QStringLiteral("Creature Encounter!"));
    t.msgticks = wrap16(t.msgticks + 1);
    if (t.msgticks > 1) ui.msgTxt->hide();

    // The roll goes through approachFor to become this turn's approach, and the distance is then
    // clamped at 0: mondist 3 with monmove 5 gives 0, not -2.
    f.monmove = wrap16(approachFor(drawOneTo(game_.random.draw(), 6)));
    m.mondist = wrap16(m.mondist - f.monmove);
    if (m.mondist < 0) m.mondist = 0;

    if (m.infight == kTrue) {
        ui.plvlup->hide();
        ui.Rest->hide();
        ui.TurnAround->hide();
        ui.padvance->show();
        ui.pdefend->show();
        ui.pretreat->show();
        for (QPushButton* b : {ui.pattack, ui.rattack, ui.spell1, ui.spell2, ui.ability1, ui.ability2}) b->setEnabled(true);
        f.abilitybonus = 0; // an ability made ready before the monster moved is lost
        ui.pbuff->hide();
        ui.pbuff2->hide();
        // At 0 only melee is offered; at any distance the ranged attack and Advance are, and
        // f.rangedshot records which kind of attack applies.
        if (m.mondist == 0) {
            ui.pattack->setEnabled(true);
            ui.rattack->setEnabled(false);
            ui.padvance->setEnabled(false);
            f.rangedshot = kFalse;
        }
        if (m.mondist > 0) {
            ui.pattack->setEnabled(false);
            ui.rattack->setEnabled(true);
            ui.padvance->setEnabled(true);
            f.rangedshot = kTrue;
        }
        // From 9 on the figures are hidden.
        ui.pimage->setVisible(m.mondist < 9);
        ui.monimage->setVisible(m.mondist < 9);
    }
    // This runs in or out of a fight: below 7 the figures and ratings are always shown.
    if (m.mondist < 7) {
        ui.pimage->show();
        ui.monimage->show();
        ShowRatings();
    }
    // This comes after all six buttons were enabled above, so each class ends with only its own
    // actions usable; a class not listed keeps all six.
    switch (pc.pclass) {
    case ClassCode::Warrior:
        for (QPushButton* b : {ui.spell1, ui.spell2, ui.ability2}) b->setEnabled(false);
        ui.ability1->setText(QStringLiteral("Bezerk"));
        break;
    case ClassCode::Wizard:
        ui.ability1->setEnabled(false);
        ui.ability2->setEnabled(false);
        break;
    case ClassCode::Ranger:
        ui.spell1->setEnabled(false);
        ui.ability2->setEnabled(false);
        ui.ability1->setText(QStringLiteral("Dead Eye"));
        break;
    case ClassCode::Rogue:
        ui.spell1->setEnabled(false);
        ui.spell2->setEnabled(false);
        ui.ability1->setText(QStringLiteral("Poison"));
        break;
    default: break;
    }
    // Each unit of mondist reads as 10 yards, so 4 shows Attack Range: 40 yards.
    ui.fdistance->setText(QStringLiteral("Attack Range: ") + QString::number(int(m.mondist) * 10) + QStringLiteral(" yards"));
    ShowStatusLine();
}

} // namespace dusk
