// Death: the reaper, the dirge, and one button left, "R.I.P.", back to the start screen.
#include "encounter.h"
#include "../game/game.h"

namespace dusk {

// Returns at once while HP is above zero, so callers can run it after any damage. In a story fight
// StorySparesTheLoser can turn the loss into StoryFightOutcome. Otherwise every fight, item and
// travel control is disabled or hidden, and Rest, relabelled, is the only button left.
void Encounter::CheckDeath()
{
    Character& pc = game_.pc;
    const MonsterState& m = game_.mon;
    if (pc.php > 0) return;
    if (m.bossfight == kTrue && StorySparesTheLoser()) return StoryFightOutcome();
    // the death message leaves the message counter alone: nothing refreshes after death
    ui.msgTxt->show();
    ui.msgTxt->setText(QStringLiteral("You have Died a Miserable Death! Killed by ") + m.monname + QStringLiteral(" as a Level ") +
                       QString::number(pc.plvl) + QStringLiteral(" ") + pc.pclassname + QStringLiteral("!"));
    ShowPicture(ui.pimage, QStringLiteral("reaper"));
    for (QPushButton* b : {ui.pattack, ui.rattack, ui.spell1, ui.spell2, ui.ability1, ui.ability2}) b->setEnabled(false);
    for (QPushButton* b : {ui.moveahead, ui.moveback, ui.TurnAround, ui.QYes, ui.QContinue}) b->hide();
    for (QPushButton* b : {ui.item1, ui.item2, ui.item3, ui.item4, ui.pview}) b->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.padvance, ui.pdefend, ui.pretreat, ui.plvlup}) w->hide();
    ui.Rest->show();
    ui.Rest->setEnabled(true);
    ui.Rest->setText(QStringLiteral("R.I.P."));
    ui.pimage->show();
    ui.monimage->show();
    for (QLabel* label : std::initializer_list<QLabel*>{ui.eindex, ui.ptohitlabel, ui.montohitlabel, ui.fdistance}) label->clear();
    // The shield bonus is cleared here as it is on a kill.
    game_.fight.shieldbonus = 0;
    ShowIcon(ui.pbuff, QStringLiteral("kill"));
    ui.pbuff->show();
    game_.sound.StopMusic();
    game_.sound.PlayMedia(QStringLiteral("died.mid"), true);
}

} // namespace dusk
