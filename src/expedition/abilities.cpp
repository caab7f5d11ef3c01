// The class ability, Evade, the four potions, and the manoeuvres Defend, Advance and Retreat.
#include "encounter.h"
#include "../core/expeditionrules.h"
#include "../core/numeric.h"
#include "../game/game.h"
#include "../game/statustext.h"
#include "../system/random.h"

namespace dusk {

// Each class's attack ability costs twice the level in ability points, so level 3 costs 6. The
// bonus goes into abilitybonus, which Attack and the Ranger and Rogue shots add to their attack
// value, and ResolveExchange zeroes it at the end of the exchange. No branch calls MonsterTurn, so
// using the ability does not give the monster a move.
void Encounter::AttackAbility()
{
    Character& pc = game_.pc;
    FightState& f = game_.fight;
    ClearDamage();
    const int cost = 2 * pc.plvl;
    // Runs only after a branch has checked that pabi covers the cost. It deducts the cost and
    // redraws the ability label.
    const auto spend = [&] {
        pc.pabi = wrap16(pc.pabi - cost);
        ui.abilabel->setText(statOfMaxText(pc, Stat::Abi));
    };
    // Each branch returns this as a void expression, so a failed check ends the method with
    // nothing spent and no bonus set.
    const auto tooFew = [&] {
        ui.ptxt->setText(QStringLiteral("You don't have enough ability points!"));
        game_.sound.PlayWave(QStringLiteral("\\sound\\noability.wav"));
    };
    switch (pc.pclass) {
    case ClassCode::Wizard: ui.ptxt->setText(QStringLiteral("You don't have any special Attack Ability.")); break;
    case ClassCode::Ranger: // Dead Eye
        // rangedshot is set by RangedAttack. Dead Eye is refused unless that flag is true.
        if (f.rangedshot == kFalse) {
            ui.ptxt->setText(QStringLiteral("You can only use Dead Eye with a Bow!"));
            break;
        }
        if (pc.pabi < cost) return tooFew();
        // Ranger and Warrior use strength + attack + level. For example, strength 8, attack 5 and
        // level 3 give a bonus of 16.
        f.abilitybonus = wrap16(pc.pstr + pc.patk + pc.plvl);
        ui.ptxt->setText(QStringLiteral("You use your Dead Eye Aim!"));
        spend();
        game_.sound.PlayWave(QStringLiteral("\\sound\\deadeye.wav"));
        // Dead Eye shows on pbuff2 and the other abilities on pbuff. ResolveExchange hides both
        // after a kill.
        ShowIcon(ui.pbuff2, QStringLiteral("eye"));
        ui.pbuff2->show();
        break;
    case ClassCode::Warrior: // Bezerk
        if (pc.pabi < cost) return tooFew();
        f.abilitybonus = wrap16(pc.pstr + pc.patk + pc.plvl);
        spend();
        game_.sound.PlayWave(QStringLiteral("\\sound\\bezerk.wav"));
        ShowIcon(ui.pbuff, QStringLiteral("bezerk"));
        ui.pbuff->show();
        ui.ptxt->setText(QStringLiteral("You go into a Bezerker Rage!"));
        break;
    case ClassCode::Rogue: // Poison
        if (pc.pabi < cost) return tooFew();
        // The Rogue's bonus uses dexterity in place of the attack rating.
        f.abilitybonus = wrap16(pc.pstr + pc.pdex + pc.plvl);
        spend();
        game_.sound.PlayWave(QStringLiteral("\\sound\\posion.wav"));
        ShowIcon(ui.pbuff, QStringLiteral("poison"));
        ui.pbuff->show();
        ui.ptxt->setText(QStringLiteral("You're ") + QStringLiteral("Glow with a Deadly Posion!"));
        break;
    default: break;
    }
}

// Evade is for Rogues only and pushes the monster 8 further away. A non-Rogue loses the turn to
// MonsterTurn. A Rogue who evades, or who lacks the points, gets no monster move from here.
void Encounter::Evade()
{
    Character& pc = game_.pc;
    ClearDamage();
    if (pc.pclass != ClassCode::Rogue) {
        ui.ptxt->setText(QStringLiteral("You don't have this ability!"));
        MonsterTurn();
        return;
    }
    // The check needs more than four times the level, which is far more than the cost. At level 2
    // that means more than 8 points.
    if (pc.pabi > 4 * pc.plvl) {
        game_.mon.mondist = wrap16(game_.mon.mondist + 8);
        ui.fdistance->setText(QStringLiteral("Defend Yourself"));
        ui.ptxt->setText(QStringLiteral("You slip into the shadows and get some breathing room... "));
        // The cost is (level + 1) / 2, taken in floating point and rounded half to even. At level
        // 2 with 10 points, 10 − 1.5 = 8.5 rounds to 8.
        pc.pabi = wrap16(roundHalfEven(pc.pabi - (pc.plvl + 1) / 2.0));
        ui.abilabel->setText(statOfMaxText(pc, Stat::Abi));
        game_.sound.PlayWave(QStringLiteral("\\sound\\evade.wav"));
    } else {
        ui.ptxt->setText(QStringLiteral("You don't have enough ability points..."));
        game_.sound.PlayWave(QStringLiteral("\\sound\\noability.wav"));
    }
}

// A potion that restores one of the character's pools: the count it comes from, the pool and its
// most, how much one restores (perLevel times the level, and extra), the labels it changes, its
// texts and its sound. The red, blue and green are drunk alike.
struct Potion {
    // Pointers to members let one DrinkPotion serve every row. The count, the pool and its maximum
    // are read and written on game_.pc through them.
    i16 Character::*count;
    i16 Character::*pool;
    i16 Character::*most;
    Stat stat;
    // The amount restored is perLevel × level + extra. For the blue potion at level 3 that is 6 ×
    // 3 + 6 = 24.
    int perLevel, extra;
    NewsLabel* Ui::Encounter::*poolLabel;
    QPushButton* Ui::Encounter::*button;
    const char* caption; // the button's: "Red " before the count
    const char* none;    // when there is none left
    const char* drunk;
    const char* sound;
};

namespace {
// Black has no row because it acts on the monster, not on a pool.
const Potion kRedPotion{&Character::predpot, &Character::php, &Character::pmaxhp, Stat::Hp, 4, 0,
                        &Ui::Encounter::hplabel, &Ui::Encounter::item1, "Red ",
                        "You don't have any potions!", "You feel a little healthier.", "\\sound\\heal.wav"};
const Potion kBluePotion{&Character::pbluepot, &Character::pmp, &Character::pmaxmp, Stat::Mp, 6, 6,
                         &Ui::Encounter::mplabel, &Ui::Encounter::item2, "Blue ",
                         "You don't have any Mana Potions!", "You Mind feels more at ease.", "\\sound\\bluepotion.wav"};
const Potion kGreenPotion{&Character::pgreenpot, &Character::pabi, &Character::pmaxabi, Stat::Abi, 4, 0,
                          &Ui::Encounter::abilabel, &Ui::Encounter::item3, "Green ",
                          "You don't have any Green Potions!", "You feel more Confident!", "\\sound\\greenpotion.wav"};
} // namespace

// Each button handler passes its row to DrinkPotion.
void Encounter::RedPotion() { DrinkPotion(kRedPotion); }
void Encounter::BluePotion() { DrinkPotion(kBluePotion); }
void Encounter::GreenPotion() { DrinkPotion(kGreenPotion); }

// Drinking never calls MonsterTurn. In a fight it only sets the distance text, and mondist is left
// as it was.
void Encounter::DrinkPotion(const Potion& potion)
{
    Character& pc = game_.pc;
    i16& count = pc.*potion.count;
    ClearDamage();
    // A count of zero or less changes nothing but the text and the sound.
    if (count <= 0) {
        ui.ptxt->setText(QString::fromLatin1(potion.none));
        game_.sound.PlayWave(QStringLiteral("\\sound\\nopotion.wav"));
        return;
    }
    ui.ptxt->setText(QString::fromLatin1(potion.drunk));
    count = wrap16(count - 1);
    // The sum is taken in int and capped at the maximum. A red potion at level 5 with 30 of 40 HP
    // gives min(30 + 20, 40) = 40.
    pc.*potion.pool = wrap16(std::min(pc.*potion.pool + potion.perLevel * pc.plvl + potion.extra, int(pc.*potion.most)));
    (ui.*potion.poolLabel)->setText(statOfMaxText(pc, potion.stat));
    (ui.*potion.button)->setText(QString::fromLatin1(potion.caption) + QString::number(count));
    if (game_.mon.infight == kTrue) ui.fdistance->setText(game_.mon.monname + QStringLiteral(" moves toward you."));
    game_.sound.PlayWave(QString::fromLatin1(potion.sound));
}

// Outside a fight the potion is only used up with a message. In a fight a held potion pushes the
// monster 8 away, and MonsterTurn runs even when none was left, so an empty throw still costs the
// turn.
void Encounter::BlackPotion()
{
    Character& pc = game_.pc;
    MonsterState& m = game_.mon;
    ClearDamage();
    const bool have = pc.pblackpot > 0;
    if (!have) {
        ui.ptxt->setText(QStringLiteral("You don't have any Black Potions!"));
        game_.sound.PlayWave(QStringLiteral("\\sound\\nopotion.wav"));
    }
    if (m.infight == kFalse) {
        if (!have) return;
        pc.pblackpot = wrap16(pc.pblackpot - 1);
        ui.item4->setText(QStringLiteral("Black ") + QString::number(pc.pblackpot));
        ui.ptxt->setText(QStringLiteral("You are consumed with Fear!"));
        game_.sound.PlayWave(QStringLiteral("\\sound\\blackpotion.wav"));
        return;
    }
    if (m.infight == kTrue) {
        if (have) {
            pc.pblackpot = wrap16(pc.pblackpot - 1);
            ui.ptxt->setText(QStringLiteral("The potion shatters on ") + m.monname + QStringLiteral(" and it Flees in Terror!"));
            m.mondist = wrap16(m.mondist + 8);
            game_.sound.PlayWave(QStringLiteral("\\sound\\blackpotion.wav"));
            ui.fdistance->setText(QStringLiteral("You Have a Little Breathing Room!"));
            ui.item4->setText(QStringLiteral("Black ") + QString::number(pc.pblackpot));
        }
        MonsterTurn();
    }
}

// defendbonus = monster rank + level + tier + 1 + danger, so rank 2, level 3, tier 1 and danger 0
// give 7. Monster damage is reduced by it, and ResolveExchange zeroes it after an exchange.
void Encounter::Defend()
{
    const Character& pc = game_.pc;
    const TravelState& t = game_.travel;
    ui.msgTxt->hide();
    ui.msgImg->hide();
    ui.montxt->clear();
    ClearDamage();
    ui.ptxt->setText(QStringLiteral("You Assume a Defensive Position."));
    game_.sound.PlayMedia(QStringLiteral("defend.mid"), true);
    game_.fight.defendbonus = wrap16(game_.mon.monrank + pc.plvl + t.tier + 1 + t.danger);
    MonsterTurn();
}

// Closes the distance by one and records travelsub = 1. At distance 0 the focus moves to the
// Attack button. In a fight the monster then moves; otherwise the status is refreshed.
void Encounter::Advance()
{
    MonsterState& m = game_.mon;
    ui.pdefend->setEnabled(true);
    ClearDamage();
    ui.montxt->clear();
    game_.travel.travelsub = 1;
    m.mondist = wrap16(m.mondist - 1);
    ui.ptxt->setText(QStringLiteral("You Advance toward ") + m.monname + QStringLiteral(" to Smite it with your ") +
                     game_.pc.pmeleename + QStringLiteral("!"));
    if (m.mondist == 0) ui.pattack->setFocus();
    if (m.infight == kTrue) MonsterTurn();
    else if (m.infight == kFalse) RefreshStatus();
}

void Encounter::Retreat()
{
    Character& pc = game_.pc;
    MonsterState& m = game_.mon;
    FightState& f = game_.fight;
    ui.pdefend->setEnabled(true);
    ui.msgTxt->hide();
    ui.msgImg->hide();
    ui.montxt->clear();
    ClearDamage();
    const int roll = drawOneTo(game_.random.draw(), 4);
    // A roll of 1 gives a step of −3, a roll of 2 gives −2, and anything else gives −1.
    const i16 step = roll == 1 ? -3 : roll == 2 ? -2 : -1;
    // travelsub keeps the negative step.
    game_.travel.travelsub = step;
    // Subtracting the negative step widens the gap, so distance 5 with roll 1 becomes 8.
    m.mondist = wrap16(m.mondist - step);
    ui.ptxt->setText(QStringLiteral("You cautiously Back Away from ") + m.monname + QStringLiteral("..."));
    game_.sound.PlayMedia(QStringLiteral("defend.mid"), true);
    // This runs before MonsterTurn, so a gap over 11 ends the fight before the monster acts.
    if (m.mondist > 11) m.infight = kFalse; // out of reach: the character has escaped
    // Still within 3 after backing away: a fresh draw of at most 2 out of 10 lets the monster
    // strike.
    if (m.mondist < 3) {
        game_.random.reseed();
        if (drawOneTo(game_.random.draw(), 10) <= 2) {
            f.mdamage = retreatStrike(f.mattackval, pc.pdef, f.shieldbonus, f.defendbonus);
            if (f.mdamage > 0) {
                pc.php = wrap16(pc.php - f.mdamage);
                ui.hplabel->setText(statOfMaxText(pc, Stat::Hp));
                ui.mdmglabel->setText(QString::number(f.mdamage));
                game_.sound.PlayWave(QStringLiteral("\\sound\\pain.wav"));
            } else {
                ui.mdmglabel->setText(QStringLiteral("Miss!"));
                game_.sound.PlayWave(QStringLiteral("\\sound\\miss.wav"));
            }
            ui.montxt->setText(m.monname + QStringLiteral(" strikes at you as you try and retreat!"));
        }
    }
    MonsterTurn();
    // gone_ skips the focus call if MonsterTurn ended the trip and the screen was replaced.
    if (!gone_ && m.infight == kFalse) ui.moveahead->setFocus();
}

} // namespace dusk
