/*
 * The character sheet. load() plays a wave, sets the realm buttons from inrealm and calls
 * RefreshCharacter. RefreshCharacter applies the class rules, announces a level-up and fills in
 * the stats, gear, potions, story items and portrait. From here the player enters or returns to
 * the realm area for the current tier, saves or loads, or goes back to the start screen. Clicking
 * Bamor's ring shows a starburst, and clicking the starburst closes the open screens and reopens
 * the tier's area.
 */
#include "cview.h"
#include "characterfile.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "../game/statustext.h"
#include "../core/classrules.h"
#include "../widgets/dialogs.h"

namespace dusk {

CView::CView(Game& game) : Screen(game.screens, forms::Cview), game_(game)
{
    ui.setupUi(this);
    connect(ui.Command4, &QPushButton::clicked, this, &CView::ExitViewStats);
    connect(ui.Command3, &QPushButton::clicked, this, &CView::EnterTheRealm);
    connect(ui.Exit, &QPushButton::clicked, this, &CView::QuitGame);
    connect(ui.SaveChar, &QPushButton::clicked, this, &CView::SaveChar);
    connect(ui.LoadChar, &QPushButton::clicked, this, &CView::LoadChar);
    connect(ui.Ring1, &PictureBox::clicked, this, &CView::RingOfRegeneration);
    connect(ui.Amulet, &PictureBox::clicked, this, &CView::AmuletOfAttributes);
    connect(ui.Ring2, &PictureBox::clicked, this, &CView::RingOfReturn);
    connect(ui.ActiveSpell, &PictureBox::clicked, this, &CView::ReturnToTown);
    prepareControls();
}

void CView::load()
{
    game_.sound.PlayWave(QStringLiteral("\\sound\\look.wav"));
    ui.lvluptxt->hide();
    setWindowTitle(game_.pc.pname);
    // Only kTrue and kFalse change the buttons; any other value leaves them as they were.
    if (game_.pc.inrealm == kTrue) {
        ui.Command3->setEnabled(false);
        ui.Command4->setEnabled(true);
    } else if (game_.pc.inrealm == kFalse) {
        ui.Command3->setEnabled(true);
        ui.Command4->setEnabled(false);
    }
    RefreshCharacter();
}

void CView::ShowMessage(const QString& text)
{
    ui.lvluptxt->setText(text);
    ui.lvluptxt->show();
}

void CView::ShowIcon(PictureBox* box, const QString& icon)
{
    game_.pictures.show(*box, PictureKind::Icon, icon);
    box->show();
}

void CView::RefreshCharacter()
{
    Character& pc = game_.pc;
    // When ApplyClassRules reports true, the level-up wave plays and the message for the new level
    // is shown.
    if (ApplyClassRules(pc, game_.fight)) {
        game_.sound.PlayWave(QStringLiteral("\\sound\\levelup.wav"));
        ShowMessage(levelUpMessage(pc.plvl));
    }
    showStats(pc, {{ui.plvllabel, Stat::Level}, {ui.hplabel, Stat::Hp}, {ui.mplabel, Stat::Mp}, {ui.abilabel, Stat::Abi},
                   {ui.atklabel, Stat::Atk}, {ui.aclabel, Stat::Ac}, {ui.deflabel, Stat::Def}, {ui.strlabel, Stat::Str},
                   {ui.wislabel, Stat::Wis}, {ui.dexlabel, Stat::Dex}, {ui.agilabel, Stat::Agi}, {ui.conlabel, Stat::Con},
                   {ui.stalabel, Stat::Sta}, {ui.explabel, Stat::Exp}, {ui.goldlabel, Stat::Gold}});
    ui.weapon1->setText(QStringLiteral("Melee:     ") + pc.pmeleename);
    ui.weapon2->setText(QStringLiteral("Ranged:  ") + pc.prangedname);
    ui.Armor->setText(QStringLiteral("Armor:      ") + pc.parmorname);
    ui.offspell->setText(QStringLiteral("Spell1:     ") + pc.poffspellname);
    ui.defspell->setText(QStringLiteral("Spell2:     ") + pc.pdefspellname);
    ui.item1->setText(QStringLiteral("Red:  %1/%2").arg(pc.predpot).arg(pc.predmax));
    ui.item2->setText(QStringLiteral("Blue: %1/%2").arg(pc.pbluepot).arg(pc.pbluemax));
    ui.item3->setText(QStringLiteral("Green: %1/%2").arg(pc.pgreenpot).arg(pc.pgreenmax));
    ui.item4->setText(QStringLiteral("Black:  %1/%2").arg(pc.pblackpot).arg(pc.pblackmax));

    // the special items won in the story; once shown, an item stays shown
    const int story = pc.special[0].value();
    const auto showItem = [](QLabel* label, const char* text) {
        label->setText(QString::fromLatin1(text));
        label->show();
    };
    if (story > 0) showItem(ui.sItem1, "Zisik's      Special Potion Bag");
    if (story > 2) showItem(ui.sItem2, "Maxi's      Journeyman's Boots");
    if (story == 5) showItem(ui.sItem3, "Kelorf's    Note to Galane");
    if (story > 5) {
        showItem(ui.sItem3, "Galane's  Ring of Regeneration");
        ShowIcon(ui.Ring1, QStringLiteral("ring2"));
    }
    if (story > 6) {
        showItem(ui.sItem4, "Kelorf's     Amulet of Attributes");
        ShowIcon(ui.Amulet, QStringLiteral("amulet1"));
    }
    if (story > 8) {
        showItem(ui.sItem5, "Bamor's     Ring of Return");
        ShowIcon(ui.Ring2, QStringLiteral("ring1"));
    }

    ui.Image1->hide();
    // Image1 is hidden first and shown again only when classInfo knows the class code.
    ui.pnamelabel->setText(pc.pname + QStringLiteral(": the ") + pc.pclassname);
    if (const ClassInfo* info = classInfo(pc.pclass)) {
        const QString portrait = QString::number(info->portrait);
        game_.pictures.show(*ui.Image1, PictureKind::Bitmap, portrait);
        ui.Image1->show();
    }
    // Out of town, entering the realm and saving are turned off. Nothing here turns them back on.
    if (pc.intown == kFalse) {
        ui.Command3->setEnabled(false);
        ui.SaveChar->setEnabled(false);
    }
    // This comes after the town check, so inside the realm the exit button is on whatever the town
    // flag says.
    if (pc.inrealm == kTrue) {
        ui.Command3->setEnabled(false);
        ui.Command4->setEnabled(true);
    }
}

void CView::ExitViewStats() { game_.screens.close(forms::Cview); }

void CView::EnterTheRealm()
{
    i16& tier = game_.travel.tier;
    // Entering from outside the realm closes the area and encounter screens first.
    if (game_.pc.inrealm == kFalse) {
        game_.screens.close(forms::Area1);
        game_.screens.close(forms::Encounter);
    }
    // A tier of 0 or less is raised to 1. Tier 1 opens Area1 and tier 2 opens Area2, and each
    // closes this view.
    if (tier <= 1) {
        tier = 1;
        game_.screens.show(forms::Area1);
        game_.screens.close(forms::Cview);
    }
    if (tier == 2) {
        game_.screens.show(forms::Area2);
        game_.screens.close(forms::Cview);
    }
    game_.pc.inrealm = kTrue;
}

void CView::QuitGame()
{
    // Any answer but Yes keeps the view open. Yes goes back to the start screen without ending the
    // program.
    if (game_.dialogs.messageBox(this, QStringLiteral("Are You Sure You Want to Exit This Game?"),
                                 QStringLiteral("Exit Game?"), MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    game_.screens.show(forms::cselect);
    game_.screens.close(forms::Cview);
}

void CView::SaveChar() { saveCharacter(game_, this); }

void CView::LoadChar()
{
    if (!loadCharacter(game_, this)) return;
    // loadCharacter cleared inrealm, so a loaded character starts outside the realm: enter on,
    // exit off.
    ui.Command3->setEnabled(true);
    ui.Command4->setEnabled(false);
    ui.Command3->setFocus();
    RefreshCharacter();
}

void CView::RingOfRegeneration() { ShowMessage(QStringLiteral("Improved Regeneration while Traveling.")); }

void CView::AmuletOfAttributes() { ShowMessage(QStringLiteral("+3 Class Specialty, Increased Defense and Health.")); }

void CView::RingOfReturn()
{
    // Any infight value other than kTrue counts as not fighting. The starburst is ActiveSpell, and
    // its click runs ReturnToTown.
    if (game_.mon.infight != kTrue) {
        ShowIcon(ui.ActiveSpell, QStringLiteral("active1"));
        ShowMessage(QStringLiteral("You have invoked Bamor's Ring of Return, Activate it by Clicking the Starburst."));
    } else {
        ShowMessage(QStringLiteral("You cannont Activate Bamor's Ring of Return while Engaged in a Fight!"));
    }
}

void CView::ReturnToTown()
{
    // Every area, shop, encounter and this view close first. Then tier 1 or tier 2 reopens its
    // area, and any other tier reopens none.
    for (FormName form : {forms::Area1, forms::Area2, forms::Shop, forms::Encounter, forms::Cview})
        game_.screens.close(form);
    if (game_.travel.tier == 1) game_.screens.show(forms::Area1);
    else if (game_.travel.tier == 2) game_.screens.show(forms::Area2);
}

} // namespace dusk
