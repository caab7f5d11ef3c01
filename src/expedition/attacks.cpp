// The blows and spells of a fight: Attack, Ranged Attack, Attack Spell and Shield Spell.
#include "encounter.h"
#include "../core/numeric.h"
#include "../game/game.h"
#include "../game/statustext.h"
#include "../system/random.h"

namespace dusk {

// Most actions call this first so the numbers from the last exchange don't linger.
void Encounter::ClearDamage()
{
    ui.mdmglabel->clear();
    ui.pdmglabel->clear();
}

// Builds pattackval for a melee blow, then hands it to ResolveExchange.
void Encounter::Attack()
{
    Character& pc = game_.pc;
    FightState& f = game_.fight;
    const TravelState& t = game_.travel;
    ui.montxt->clear();
    ui.pdefend->setEnabled(true);
    if (pc.pclass == ClassCode::Warrior) { // a Warrior's blow also guards him in the coming exchange
        // Only Warriors draw a strength roll. For other classes strroll holds what ResolveExchange
        // last reset it to, which is zero.
        game_.random.reseed();
        f.strroll = wrap16(drawOneTo(game_.random.draw(), pc.pstr));
        // This is the same formula as Defend without the + 1, so a Warrior's blow carries a guard
        // for the same exchange.
        f.defendbonus = wrap16(game_.mon.monrank + t.danger + pc.plvl + t.tier);
    }
    // For example, attack 5, melee 4, bonus 0, tier 1, danger 0 and strroll 3 give 13.
    f.pattackval = wrap16(pc.patk + pc.pmelee + f.abilitybonus + t.tier + t.danger + f.strroll);
    game_.sound.PlayWave(QStringLiteral("\\sound\\attack.wav"));
    ui.ptxt->setText(QStringLiteral("You Attack ") + game_.mon.monname + QStringLiteral(" with your ") + pc.pmeleename +
                     QStringLiteral("!"));
    ResolveExchange();
}

// rangedshot is set before any check, so even a refused shot leaves the flag on. A Warrior falls
// through to default and returns without an exchange.
void Encounter::RangedAttack()
{
    Character& pc = game_.pc;
    FightState& f = game_.fight;
    const TravelState& t = game_.travel;
    const QString& monname = game_.mon.monname;
    // a class roll: a whole number below the attribute, plus the level, drawn afresh
    const auto classRoll = [this, &pc](int attribute) {
        game_.random.reseed();
        return wrap16(int(game_.random.draw() * attribute) + pc.plvl);
    };
    ClearDamage();
    f.rangedshot = kTrue;
    // Shots reach below distance 9, while AttackSpell reaches below 10.
    if (game_.mon.mondist >= 9) return ui.ptxt->setText(QStringLiteral("You can't see your target!"));
    if (pc.pranged == 0) return ui.ptxt->setText(QStringLiteral("You do not have a Ranged weapon!"));
    switch (pc.pclass) {
    case ClassCode::Wizard:
        if (pc.pmp <= 0) {
            ui.ptxt->setText(QStringLiteral("You don't have enough Mana to use your ") + pc.prangedname + QStringLiteral("!"));
            game_.sound.PlayWave(QStringLiteral("\\sound\\nomana.wav"));
            return;
        }
        f.wisroll = classRoll(pc.pwis);
        ui.ptxt->setText(QStringLiteral("Your ") + pc.prangedname +
                         QStringLiteral(" glows with mystic energy as you try to Stop ") + monname + QStringLiteral("!"));
        // The Wizard's shot costs one mana. The level counts twice, once inside wisroll and once
        // directly.
        f.pattackval = wrap16(pc.patk + pc.pmelee + pc.pranged + t.danger + t.tier + f.wisroll + pc.plvl);
        pc.pmp = wrap16(pc.pmp - 1);
        ui.mplabel->setText(statOfMaxText(pc, Stat::Mp));
        break;
    case ClassCode::Ranger:
        f.agiroll = classRoll(pc.pagi);
        ui.ptxt->setText(QStringLiteral("You use your ") + pc.prangedname + QStringLiteral(" to Stop ") + monname + QStringLiteral("!"));
        f.pattackval = wrap16(pc.patk + pc.pranged + f.agiroll + f.abilitybonus);
        break;
    case ClassCode::Rogue:
        f.dexroll = classRoll(pc.pdex);
        ui.ptxt->setText(QStringLiteral("You use your ") + pc.prangedname + QStringLiteral(" to Stop ") + monname + QStringLiteral("!"));
        f.pattackval = wrap16(pc.patk + pc.pranged + f.abilitybonus + f.dexroll);
        break;
    default: return; // a Warrior has no way to shoot
    }
    game_.sound.PlayWave(QStringLiteral("\\sound\\rattack.wav"));
    ResolveExchange();
}

// A spell costs its rating plus the level, which is checked and then deducted in full.
void Encounter::AttackSpell()
{
    Character& pc = game_.pc;
    FightState& f = game_.fight;
    const TravelState& t = game_.travel;
    ClearDamage();
    if (game_.mon.mondist >= 10) return ui.ptxt->setText(QStringLiteral("You can't see your target!"));
    if (pc.pclass == ClassCode::Warrior) return ui.ptxt->setText(QStringLiteral("Warriors Don't have the Brains to Learn Spells!"));
    if (pc.pclass == ClassCode::Rogue) return ui.ptxt->setText(QStringLiteral("Rogues have no use for Magic!"));
    if (pc.poffspell == 0) return ui.ptxt->setText(QStringLiteral("You don't know any offensive spells!"));
    if (pc.pmp < pc.poffspell + pc.plvl) {
        ui.ptxt->setText(QStringLiteral("You don't have enough Mana to Cast the ") + pc.poffspellname + QStringLiteral("!"));
        game_.sound.PlayWave(QStringLiteral("\\sound\\nomana.wav"));
        return;
    }
    ui.ptxt->setText(QStringLiteral("You cast the ") + pc.poffspellname + QStringLiteral(" in an attempt to Destroy ") +
                     game_.mon.monname + QStringLiteral("!"));
    game_.random.reseed();
    // The wisdom roll is 2 × level plus a truncated fraction of the level.
    f.wisroll = wrap16(2 * pc.plvl + int(pc.plvl * game_.random.draw()));
    // The whole sum is multiplied by level + 1. Spell 3, wisdom 6, tier 1, danger 0, level 2 and a
    // draw of 0.6 give wisroll 4 + 1 = 5 and attack (3 + 6 + 1 + 0 + 5) × 3 = 45.
    f.pattackval = wrap16((pc.poffspell + pc.pwis + t.tier + t.danger + f.wisroll) * (pc.plvl + 1));
    pc.pmp = wrap16(pc.pmp - (pc.poffspell + pc.plvl));
    ui.mplabel->setText(statOfMaxText(pc, Stat::Mp));
    game_.sound.PlayWaveAndWait(QStringLiteral("\\sound\\spell1.wav"));
    ResolveExchange();
}

// Charges the spell rating plus the level in mana and sets shieldbonus = rating + danger + level.
// No exchange or monster move follows. The bonus is not zeroed per exchange; only a kill or death
// clears it.
void Encounter::ShieldSpell()
{
    Character& pc = game_.pc;
    ClearDamage();
    if (pc.pclass == ClassCode::Warrior) return ui.ptxt->setText(QStringLiteral("Warriors Don't have the Brains to Learn Spells!"));
    if (pc.pclass == ClassCode::Rogue) return ui.ptxt->setText(QStringLiteral("Rogues have no use for Magic!"));
    if (pc.pdefspell == 0) return ui.ptxt->setText(QStringLiteral("You don't know any Shield Spells!"));
    if (pc.pmp < pc.pdefspell + pc.plvl) {
        ui.ptxt->setText(QStringLiteral("You don't have enough Mana to Cast the ") + pc.pdefspellname + QStringLiteral("!"));
        game_.sound.PlayWave(QStringLiteral("\\sound\\nomana.wav"));
        return;
    }
    // a Wizard's shield, cast with the wisdom of his order, guards as well as a Ranger's
    if (pc.pclass == ClassCode::Ranger || pc.pclass == ClassCode::Wizard) game_.fight.shieldbonus = wrap16(pc.pdefspell + game_.travel.danger + pc.plvl);
    pc.pmp = wrap16(pc.pmp - (pc.pdefspell + pc.plvl));
    ui.mplabel->setText(statOfMaxText(pc, Stat::Mp));
    ui.ptxt->setText(QStringLiteral("You're Skin Tingles as the ") + pc.pdefspellname + QStringLiteral(" takes effect."));
    ShowIcon(ui.sbuff, QStringLiteral("shield"));
    game_.sound.PlayWave(QStringLiteral("\\sound\\spell2.wav"));
    ui.sbuff->show();
}

} // namespace dusk
