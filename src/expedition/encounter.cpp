/*
 * Builds the expedition screen, wires every button to the handlers spread over the other files,
 * and prepares a fresh trip on load. load clears the texts, drops infight, switches to the travel
 * layout through TravelLayout and recomputes the next experience threshold before drawing the
 * status line. LeaveFor ends the trip: it sets gone_ and stops Timer1 before showing the next
 * screen and closing this one, so code still running after a handler can tell the screen is gone.
 * The Show helpers send bitmaps and icons through game_.pictures and keep the potion captions in
 * step with the counts.
 */
#include "encounter.h"
#include "../core/classrules.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "../game/statustext.h"
#include "../widgets/dialogs.h"

namespace dusk {

Encounter::Encounter(Game& game) : Screen(game.screens, forms::Encounter), game_(game)
{
    ui.setupUi(this);
    Timer1 = new GameTimer(this, game.screens.clock());
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1 runs TimerTick every 500 ms on the screens' clock.
    Timer1->setInterval(500);
    connect(Timer1, &GameTimer::timeout, this, &Encounter::TimerTick);

    connect(ui.msgTxt, &ClickLabel::clicked, this, &Encounter::MessageClicked);
    connect(ui.pview, &QPushButton::clicked, this, &Encounter::ViewStats);
    connect(ui.quit, &QPushButton::clicked, this, &Encounter::QuitGame);
    connect(ui.Command1, &QPushButton::clicked, this, &Encounter::TestPanel);
    connect(ui.moveahead, &QPushButton::clicked, this, &Encounter::Forward);
    connect(ui.moveback, &QPushButton::clicked, this, &Encounter::Back);
    connect(ui.TurnAround, &QPushButton::clicked, this, &Encounter::TurnAround);
    connect(ui.Rest, &QPushButton::clicked, this, &Encounter::RestClicked);
    connect(ui.pattack, &QPushButton::clicked, this, &Encounter::Attack);
    connect(ui.rattack, &QPushButton::clicked, this, &Encounter::RangedAttack);
    connect(ui.spell1, &QPushButton::clicked, this, &Encounter::AttackSpell);
    connect(ui.spell2, &QPushButton::clicked, this, &Encounter::ShieldSpell);
    connect(ui.ability1, &QPushButton::clicked, this, &Encounter::AttackAbility);
    connect(ui.ability2, &QPushButton::clicked, this, &Encounter::Evade);
    connect(ui.item1, &QPushButton::clicked, this, &Encounter::RedPotion);
    connect(ui.item2, &QPushButton::clicked, this, &Encounter::BluePotion);
    connect(ui.item3, &QPushButton::clicked, this, &Encounter::GreenPotion);
    connect(ui.item4, &QPushButton::clicked, this, &Encounter::BlackPotion);
    connect(ui.pdefend, &QPushButton::clicked, this, &Encounter::Defend);
    connect(ui.padvance, &QPushButton::clicked, this, &Encounter::Advance);
    connect(ui.pretreat, &QPushButton::clicked, this, &Encounter::Retreat);
    // the quest buttons lie under the travel buttons and change nothing
    for (QPushButton* quest : {ui.QYes, ui.QNo, ui.QContinue}) connect(quest, &QPushButton::clicked, this, [] {});
    prepareControls();
}

void Encounter::load()
{
    game_.sound.PlayWave(QStringLiteral("\\sound\\birdforest.wav"));
    game_.travel.traveldist = 1;
    ui.msgTxt->hide();
    ui.ptohitlabel->clear();
    ui.montohitlabel->clear();
    // the class portrait waits for a fight; a character without a class has none
    if (const ClassInfo* info = classInfo(game_.pc.pclass)) ShowPicture(ui.pimage, QString::number(info->portrait));
    ui.pimage->hide();
    ShowPicture(ui.TravelImg, QStringLiteral("path"));
    for (QLabel* label : std::initializer_list<QLabel*>{ui.ptxt, ui.montxt, ui.fdistance, ui.traveldist, ui.pdmglabel,
                                                        ui.mdmglabel, ui.desttxt, ui.eindex})
        label->clear();
    ui.moveback->setText(game_.travel.originname);
    game_.mon.infight = kFalse;
    TravelLayout();
    ui.moveahead->show();
    ui.moveahead->setText(QStringLiteral("Onward"));
    ui.moveback->hide();
    ui.plvlup->show();
    // pnextexp is recomputed from the level on each load.
    game_.pc.pnextexp = experienceThreshold(game_.pc.plvl);
    ShowStatusLine();
    ui.plvlup->clear();
}

void Encounter::MessageClicked()
{
    ui.msgTxt->hide();
    ui.msgImg->hide();
}

void Encounter::ViewStats()
{
    // Stops Timer1 so travel does not advance while the stats screen is open.
    Timer1->setEnabled(false);
    ui.mdmglabel->clear();
    ui.pdmglabel->clear();
    game_.screens.show(forms::Cview, true);
}

void Encounter::QuitGame()
{
    ui.mdmglabel->clear();
    ui.pdmglabel->clear();
    // Any answer other than Yes keeps the player on this screen.
    if (game_.dialogs.messageBox(this, QStringLiteral("Are You Sure You Want to Exit This Game?"),
                                 QStringLiteral("Exit Game?"), MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    LeaveFor(forms::cselect);
}

void Encounter::TestPanel() { game_.screens.show(forms::test); }

// Retreat checks gone_ after MonsterTurn. The next screen is shown before this one is closed.
void Encounter::LeaveFor(FormName next)
{
    gone_ = true;
    Timer1->setEnabled(false);
    game_.screens.show(next);
    game_.screens.close(forms::Encounter);
}

// Puts the screen in travel mode: the fight manoeuvres are hidden and all six fight buttons are
// disabled.
void Encounter::TravelLayout()
{
    ui.Rest->show();
    ui.TurnAround->show();
    ui.padvance->hide();
    ui.pdefend->hide();
    ui.pretreat->hide();
    for (QPushButton* b : {ui.pattack, ui.rattack, ui.spell1, ui.spell2, ui.ability1, ui.ability2}) b->setEnabled(false);
}

void Encounter::ShowStatusLine()
{
    const Character& pc = game_.pc;
    showStatusLine(pc, QStringLiteral("Lvl: "), ui.plvllabel, ui.hplabel, ui.mplabel, ui.abilabel, ui.explabel);
    ui.item1->setText(QStringLiteral("Red ") + QString::number(pc.predpot));
    ui.item2->setText(QStringLiteral("Blue ") + QString::number(pc.pbluepot));
    ui.item3->setText(QStringLiteral("Green ") + QString::number(pc.pgreenpot));
    ui.item4->setText(QStringLiteral("Black ") + QString::number(pc.pblackpot));
}

void Encounter::ShowRatings()
{
    const Character& pc = game_.pc;
    const MonsterState& m = game_.mon;
    // \r\n breaks the ratings onto three lines in each label.
    ui.ptohitlabel->setText(QStringLiteral("atk:%1\r\n def:%2\r\n hp: %3").arg(pc.patk).arg(pc.pdef).arg(pc.php));
    ui.montohitlabel->setText(QStringLiteral(" atk:%1\r\n def:%2\r\n hp:%3").arg(m.monatk).arg(m.mondef).arg(m.monhp));
}

void Encounter::ShowMessage(const QString& text)
{
    ui.msgTxt->show();
    ui.msgTxt->setText(text);
    // msgticks restarts at zero with each new message.
    game_.travel.msgticks = 0;
}

void Encounter::ShowPicture(PictureBox* box, const QString& bitmap) { game_.pictures.show(*box, PictureKind::Bitmap, bitmap); }

void Encounter::ShowIcon(PictureBox* box, const QString& icon) { game_.pictures.show(*box, PictureKind::Icon, icon); }

} // namespace dusk
