// One exchange of blows: the player's blow, the monster's answer or lunge, and the end of the
// fight in a victory or death.
#include "encounter.h"
#include "../core/expeditionrules.h"
#include "../core/numeric.h"
#include "../game/game.h"
#include "../game/statustext.h"
#include "../system/random.h"

namespace dusk {

// Takes the pattackval set by an attack handler, applies the player's damage, and lets a surviving
// monster answer a melee blow or lunge from 1 to 3 away. It then clears the one-exchange rolls and
// bonuses and ends in a kill, a death or the monster's next move. With no active monster it only
// drops infight and refreshes the status.
void Encounter::ResolveExchange()
{
    Character& pc = game_.pc;
    MonsterState& m = game_.mon;
    FightState& f = game_.fight;
    GameRandom& random = game_.random;

    if (m.monactive == kFalse) {
        m.infight = kFalse;
    } else {
        ui.pdmglabel->show();
        f.pdamage = 0;
        f.mdamage = 0;
        // Both rolls are drawn before either side acts. The player roll feeds meleeDamage, and
        // both rolls pick the flavour texts.
        int monsterRoll = drawOneTo(random.draw(), 25);
        const int playerRoll = drawOneTo(random.draw(), 25);
        // The monster's attack is its rating plus the player's level.
        f.mattackval = wrap16(m.monatk + pc.plvl);
        if (f.rangedshot == kTrue) {
            f.pdamage = rangedDamage(f, pc.plvl, m.mondef);
            if (m.mondist < 7) {
                ui.pimage->show();
                ui.monimage->show();
                ShowRatings();
            }
        } else if (f.rangedshot == kFalse) {
            f.pdamage = meleeDamage(playerRoll, f.pattackval, pc.plvl, m.mondef);
        }
        if (f.pdamage > 0) {
            m.monhp = wrap16(m.monhp - f.pdamage);
            game_.sound.StopMusic();
            ui.pdmglabel->setText(QString::number(f.pdamage));
        } else {
            ui.pdmglabel->setText(QStringLiteral("Miss!"));
            game_.sound.PlayWave(QStringLiteral("\\sound\\miss.wav"));
        }

        if (m.monhp > 0) {
            if (f.rangedshot == kFalse) { // the monster answers a blow at close quarters
                // Later checks overwrite earlier text, so the highest threshold reached wins. A
                // roll of 22 shows CRITICAL STRIKE.
                if (playerRoll > 14) ui.ptxt->setText(QStringLiteral("You Charge at ") + m.monname + QStringLiteral("!"));
                if (playerRoll > 19) ui.ptxt->setText(QStringLiteral("CRITICAL STRIKE!"));
                if (playerRoll == 25) ui.ptxt->setText(QStringLiteral("The Gods Guide Your Weapon!"));
                if (monsterRoll > 14) ui.montxt->setText(m.monname + QStringLiteral(" attacks in a Rage!"));
                if (monsterRoll > 19) ui.montxt->setText(QStringLiteral("CRITICAL STRIKE!"));
                if (monsterRoll == 25) {
                    ui.montxt->setText(QStringLiteral("The Lords of Chaos guide ") + m.monname + QStringLiteral("!"));
                    // A monster roll of 25 counts as 50 in monsterAnswer.
                    monsterRoll = 50;
                }
                f.mdamage = monsterAnswer(monsterRoll, f.mattackval, pc.pdef, f.shieldbonus, f.defendbonus);
                if (f.mdamage > 0) {
                    pc.php = wrap16(pc.php - f.mdamage);
                    ui.hplabel->setText(statOfMaxText(pc, Stat::Hp));
                    game_.sound.PlayWave(QStringLiteral("\\sound\\pain.wav"));
                    ui.mdmglabel->setText(QString::number(f.mdamage));
                } else {
                    ui.mdmglabel->setText(QStringLiteral("Miss!"));
                }
            }
            if (m.mondist >= 1 && m.mondist <= 3) { // a monster a few strides off may lunge
                random.reseed();
                if (drawOneTo(random.draw(), 6) <= 2) {
                    ui.montxt->setText(m.monname + QStringLiteral(" Lunges toward You!"));
                    // The lunge is the plain difference with no roll. Attack 12, defence 5, shield
                    // 2 and defend 3 give 2 damage. It replaces any mdamage from the answer.
                    f.mdamage = wrap16(f.mattackval - pc.pdef - f.shieldbonus - f.defendbonus);
                    if (f.mdamage > 0) {
                        pc.php = wrap16(pc.php - f.mdamage);
                        ui.mdmglabel->setText(QString::number(f.mdamage));
                        game_.sound.PlayWave(QStringLiteral("\\sound\\pain.wav"));
                    } else {
                        ui.mdmglabel->setText(QStringLiteral("Miss!"));
                    }
                }
            }
        }
        // These are zeroed even on a miss, so abilities, Defend and class rolls last one exchange.
        // shieldbonus is kept.
        f.defendbonus = 0;
        f.strroll = 0;
        f.wisroll = 0;
        f.agiroll = 0;
        f.dexroll = 0;
        f.abilitybonus = 0;

        if (m.monhp < 1) {
            random.reseed();
            const int g = drawOneTo(random.draw(), 10);
            // exp = (rank + danger) × level, so rank 3, danger 1 and level 2 give 8. Gold is the
            // level times the draw g.
            const int exp = (m.monrank + game_.travel.danger) * pc.plvl;
            const int gold = pc.plvl * g;
            // The sums are taken in long long before wrap32.
            pc.pexp = wrap32(static_cast<long long>(pc.pexp) + exp);
            pc.pgold = wrap32(static_cast<long long>(pc.pgold) + gold);
            ShowMessage(QStringLiteral("You've Defeated ") + m.monname +
                        QStringLiteral("! You find %1 Gold, and Gain %2 exp!").arg(gold).arg(exp));
            ui.pbuff->hide();
            ui.pbuff2->hide();
            ShowIcon(ui.kill, QStringLiteral("kill"));
            ui.kill->show();
            m.monactive = kFalse;
            m.infight = kFalse;
            for (QPushButton* b : {ui.pattack, ui.rattack, ui.spell1, ui.spell2, ui.ability1, ui.ability2}) b->setEnabled(false);
            ui.padvance->hide();
            ui.TurnAround->show();
            ui.Rest->show();
            ui.pimage->show();
            ui.monimage->show();
            for (QLabel* label : std::initializer_list<QLabel*>{ui.eindex, ui.ptohitlabel, ui.montohitlabel, ui.fdistance}) label->clear();
            f.shieldbonus = 0;
            game_.sound.StopMusic();
            game_.sound.PlayWave(QStringLiteral("\\sound\\killmon.wav"));
            // A boss fight goes on to StoryFightOutcome after the victory display.
            if (m.bossfight == kTrue) StoryFightOutcome();
            return;
        }
        if (pc.php < 1) {
            game_.sound.PlayWave(QStringLiteral("\\sound\\death.wav"));
            game_.sound.StopMusic();
            CheckDeath();
            return;
        }
    }
    // Reached when there is no active monster, or after an exchange that killed neither side.
    if (m.infight == kTrue) MonsterTurn();
    else if (m.infight == kFalse) RefreshStatus();
}

} // namespace dusk
