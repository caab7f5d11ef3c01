/*
 * A developer screen that edits the player character in game_.pc directly and acts out combat by
 * message only. Each button either adjusts a field or runs a rehearsal that writes a line to
 * Label1, lowers a pool through lowered, and in most cases calls RefreshTestPanel, which checks
 * for death before redrawing the stat labels. The panel keeps no state of its own beyond that
 * label text.
 */
#include "testpanel.h"
#include "../core/numeric.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "../game/statustext.h"
#include "../widgets/dialogs.h"
#include <algorithm>
#include <limits>

namespace dusk {

// Works in int so that value - by cannot overflow, then clamps at the i16 minimum: lowered(-32760,
// 20) computes -32780 and returns -32768, while lowered(30, 20) returns 10.
i16 lowered(i16 value, int by)
{
    return static_cast<i16>(std::max<int>(int(value) - by, std::numeric_limits<i16>::min()));
}

TestPanel::TestPanel(Game& game) : Screen(game.screens, forms::test), game_(game)
{
    ui.setupUi(this);
    Character& pc = game_.pc;
    // pc refers to game_.pc, so each click changes the character itself; the sum is formed in
    // qint64 so adding 100 or 1000 cannot overflow before wrap32 takes it.
    connect(ui.Command1, &QPushButton::clicked, this, [&pc] { pc.pexp = wrap32(qint64(pc.pexp) + 100); });
    connect(ui.Command5, &QPushButton::clicked, this, [&pc] { pc.pexp = wrap32(qint64(pc.pexp) + 1000); });
    connect(ui.Command4, &QPushButton::clicked, this, [&pc] { pc.pgold = wrap32(qint64(pc.pgold) + 100); });
    connect(ui.Command6, &QPushButton::clicked, this, [&pc] { pc.special[0] = 0; });
    connect(ui.Command7, &QPushButton::clicked, this, [&pc] { pc.special[0] = wrap16(pc.special[0].value() + 1); });
    connect(ui.Command8, &QPushButton::clicked, this, [&pc] { pc.special[1] = 0; });
    connect(ui.Command9, &QPushButton::clicked, this, [&pc] { pc.special[1] = wrap16(pc.special[1].value() + 1); });
    connect(ui.Command2, &QPushButton::clicked, this, &TestPanel::LoseHitPoints);
    connect(ui.Command3, &QPushButton::clicked, this, [this] { game_.screens.close(forms::test); });
    connect(ui.attack, &QPushButton::clicked, this, &TestPanel::AttackRehearsal);
    connect(ui.rattack, &QPushButton::clicked, this, &TestPanel::RangedRehearsal);
    connect(ui.spell1, &QPushButton::clicked, this, &TestPanel::SpellRehearsal);
    connect(ui.ability1, &QPushButton::clicked, this, &TestPanel::PoisonRehearsal);
    connect(ui.ability2, &QPushButton::clicked, this, &TestPanel::RageRehearsal);
    prepareControls();
}

void TestPanel::load()
{
    // The previous rehearsal's message is cleared before the refresh, so opening the panel with no
    // hit points left brings up the death dialogs at once.
    ui.Label1->setText(QString());
    RefreshTestPanel();
}

void TestPanel::RefreshTestPanel()
{
    Character& pc = game_.pc;
    // Death is checked on every refresh. Yes resets level and experience and opens character
    // select but leaves php as it is, and the stat labels are still redrawn. No ends the program
    // and returns before any label is touched.
    if (pc.php <= 0) {
        game_.dialogs.messageBox(this, QStringLiteral("You Have Died"), QStringLiteral("Death!"), MsgButtons::Ok);
        if (game_.dialogs.messageBox(this, QStringLiteral("Would You like to Try Again?"), QStringLiteral("Play Again?"),
                                     MsgButtons::YesNo) == MsgAnswer::Yes) {
            pc.plvl = 0;
            pc.pexp = 0;
            game_.screens.show(forms::cselect);
        } else {
            game_.endProgram();
            return;
        }
    }
    showStats(pc, {{ui.hplabel, Stat::Hp}, {ui.mplabel, Stat::Mp}, {ui.abilabel, Stat::Abi}, {ui.atklabel, Stat::Atk},
                   {ui.aclabel, Stat::Ac}, {ui.deflabel, Stat::Def}, {ui.explabel, Stat::Exp}, {ui.goldlabel, Stat::Gold},
                   {ui.plvllabel, Stat::Level}});
}

void TestPanel::LoseHitPoints()
{
    game_.pc.php = lowered(game_.pc.php, 20);
    RefreshTestPanel();
}

void TestPanel::AttackRehearsal()
{
    Character& pc = game_.pc;
    // The figure is only shown, never applied: patk 3, pstr 4 and pmelee 5 give "for 12!". Each
    // attack then costs the character 2 hit points.
    ui.Label1->setText(QStringLiteral("You attack with your ") + pc.pmeleename + QStringLiteral(" for ")
                       + QString::number(int(pc.patk) + pc.pstr + pc.pmelee) + QStringLiteral("!"));
    pc.php = lowered(pc.php, 2);
    RefreshTestPanel();
}

void TestPanel::RangedRehearsal()
{
    Character& pc = game_.pc;
    // Hit points drop by 1 whether or not a ranged weapon is held.
    if (pc.pranged > 0)
        ui.Label1->setText(QStringLiteral("You're ") + pc.prangedname + QStringLiteral(" hits it's mark for ")
                           + QString::number(int(pc.patk) + pc.pranged) + QStringLiteral("!"));
    else
        ui.Label1->setText(QStringLiteral("You do not have a Ranged Weapon!"));
    pc.php = lowered(pc.php, 1);
    RefreshTestPanel();
}

void TestPanel::SpellRehearsal()
{
    Character& pc = game_.pc;
    if (pc.poffspell > 0) {
        // Wisdom multiplies level plus spell: pwis 3, plvl 2 and poffspell 4 give 3 * 6 = 18. Mana
        // is spent only when a spell is known.
        ui.Label1->setText(QStringLiteral("You're ") + pc.poffspellname + QStringLiteral(" burns for ")
                           + QString::number(int(pc.pwis) * (int(pc.plvl) + pc.poffspell)) + QStringLiteral("!"));
        pc.pmp = lowered(pc.pmp, 2);
    } else {
        ui.Label1->setText(QStringLiteral("You do not know any spells."));
    }
    RefreshTestPanel();
}

void TestPanel::PoisonRehearsal()
{
    Character& pc = game_.pc;
    // Only a Rogue pays 5 ability points. This rehearsal does not call RefreshTestPanel, so the
    // labels keep the old value until a later refresh.
    if (pc.pclass == ClassCode::Rogue) {
        ui.Label1->setText(QStringLiteral("You apply Poison to your") + pc.prangedname + QStringLiteral("..."));
        pc.pabi = lowered(pc.pabi, 5);
    } else {
        ui.Label1->setText(QStringLiteral("Only Rogues have the ability to apply posion!"));
    }
}

void TestPanel::RageRehearsal()
{
    Character& pc = game_.pc;
    // Only a Warrior pays 7 ability points, clamped by lowered like every other pool.
    if (pc.pclass == ClassCode::Warrior) {
        ui.Label1->setText(QStringLiteral("You go into a Bezerker Rage! "));
        pc.pabi = lowered(pc.pabi, 7);
    } else {
        ui.Label1->setText(QStringLiteral("Only Warriors can go Bezerk! "));
    }
    RefreshTestPanel();
}

} // namespace dusk
