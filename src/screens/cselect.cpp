/*
 * The start screen. load() stops the music, reseeds the game's random source, plays a flute wave
 * and hides the class options. New shows the options and checks the first one, whose toggled
 * signal runs ClassSelected. Create resets the character and asks for a name, and Naming reveals
 * Play. Play, like a successful Load, shows the character view and closes this screen. Quit ends
 * the program.
 */
#include "cselect.h"
#include "characterfile.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "../core/classrules.h"
#include "../core/numeric.h"
#include "../core/savefile.h"
#include "../widgets/caption.h"
#include "../widgets/dialogs.h"
#include "../system/random.h"

namespace dusk {

CSelect::CSelect(Game& game) : Screen(game.screens, forms::cselect), game_(game)
{
    ui.setupUi(this);
    // DUSK_VERSION must expand to a string literal, because it is joined to "v " at compile time.
    ui.version->setText(QStringLiteral("v " DUSK_VERSION)); // the project's version, as --version says it
    game_.pictures.show(*ui.Image1, PictureKind::ScreenPicture, QStringLiteral("title"));
    connect(ui.Command2, &QPushButton::clicked, this, &CSelect::New);
    connect(ui.Command1, &QPushButton::clicked, this, &CSelect::Load);
    connect(ui.Create, &QPushButton::clicked, this, &CSelect::Create);
    connect(ui.charname, &QPushButton::clicked, this, &CSelect::Naming);
    connect(ui.Continue, &QPushButton::clicked, this, &CSelect::Continue);
    connect(ui.Reset, &QPushButton::clicked, this, &CSelect::Reset);
    connect(ui.Quit, &QPushButton::clicked, this, &CSelect::Quit);
    // The four radio buttons stand, in order, for the class codes from Warrior to Rogue. toggled
    // also fires for the button turned off, so only the button turned on selects a class.
    const QList<QRadioButton*> opts = options();
    for (int code = ClassCode::Warrior; code <= ClassCode::Rogue; ++code)
        connect(opts[code - ClassCode::Warrior], &QRadioButton::toggled, this, [this, code](bool selected) {
            if (selected) ClassSelected(code);
        });
    prepareControls();
}

QList<QRadioButton*> CSelect::options() const { return {ui.Option1, ui.Option2, ui.Option3, ui.Option4}; }

void CSelect::load()
{
    game_.sound.StopMusic();
    game_.random.reseed();
    // The flute wave's number comes from the first draw after the reseed.
    const int flute = drawOneTo(game_.random.draw(), 3);
    game_.sound.PlayWave(QStringLiteral("\\sound\\flute%1.wav").arg(flute));
    for (QRadioButton* o : options()) o->hide();
}

void CSelect::New()
{
    ui.Label4->hide();
    ui.Label5->hide();
    ui.Image1->hide();
    ui.version->hide();
    for (QRadioButton* o : options()) o->show();
    ui.Create->setEnabled(true);
    ui.Command1->hide();
    ui.Command2->hide();
    ui.Create->show();
    ui.Create->setEnabled(true);
    ui.Option1->setFocus();
    ui.Option1->setChecked(true); // selects Warrior, unless it already was selected
}

void CSelect::ClassSelected(int code)
{
    static const char* const kCreate[] = {"&Create Warrior", "&Create Wizard  ", "&Create Ranger ", "&Create Rogue  "};
    // kCreate and the radio buttons are both indexed by code minus Warrior. The class's portrait
    // number names the bitmap shown.
    const ClassInfo* info = classInfo(code);
    game_.pictures.show(*ui.classimg, PictureKind::Bitmap, QString::number(info->portrait));
    ui.classimg->show();
    ui.Create->setText(QString::fromLatin1(kCreate[code - ClassCode::Warrior]));
    ui.classinfo->setText(QString::fromLatin1(info->description));
    game_.pc.pclassname = QString::fromLatin1(info->name);
    game_.pc.pclass = info->code;
}

void CSelect::Create()
{
    Character& pc = game_.pc;
    pc.inrealm = kFalse;
    pc.plvl = 0;
    pc.pexp = 0;
    game_.travel.tier = 0;
    ui.charname->show();
    ui.Reset->show();
    ui.charname->setText(QStringLiteral("&Name Your  ") + pc.pclassname);
    ui.charname->setFocus();
    // Once creation starts, the class can no longer change; Reset enables the options again.
    for (QRadioButton* o : options()) o->setEnabled(false);
    ui.Create->setEnabled(false);
    pc.pmeleename.clear();
    pc.prangedname.clear();
    pc.parmorname.clear();
    pc.poffspellname.clear();
    pc.pdefspellname.clear();
    pc.pmelee = pc.pranged = pc.poffspell = pc.pdefspell = 0;
    pc.predpot = pc.pbluepot = pc.pgreenpot = pc.pblackpot = 0;
    pc.resv3 = pc.resv4 = pc.resv5 = pc.resv6 = 0;
}

void CSelect::Naming()
{
    Character& pc = game_.pc;
    // the save file cannot hold a double quote, so a name never does
    pc.pname = storableText(game_.dialogs.inputBox(this, QStringLiteral("Enter a Name for Your  ") + pc.pclassname,
                                                   QStringLiteral("Name Your Character"), QStringLiteral("Newbie")));
    // A cancelled or empty first answer gets one more box, with an empty title (which shows the
    // game's name) and no default text.
    if (pc.pname.isEmpty())
        pc.pname = storableText(
            game_.dialogs.inputBox(this, QStringLiteral("You Must Enter a Name for Your  ") + pc.pclassname, {}, {}));
    ui.Continue->show();
    ui.Continue->setText(QStringLiteral("&Play ") + typedForCaption(pc.pname) + QStringLiteral(" the ") + pc.pclassname);
    ui.Continue->setFocus();
    // With still no name, Play stays hidden and level and experience go back to zero, so the
    // player has to name the character again.
    if (pc.pname.isEmpty()) {
        ui.Continue->hide();
        pc.plvl = 0;
        pc.pexp = 0;
    }
}

void CSelect::Continue()
{
    game_.screens.show(forms::Cview);
    game_.screens.close(forms::cselect);
}

void CSelect::Reset()
{
    ui.charname->hide();
    ui.Command1->show();
    ui.Command2->show();
    for (QRadioButton* o : options()) o->setEnabled(true);
    ui.Create->setEnabled(true);
    ui.Continue->hide();
    ui.Continue->setText(QString());
    ui.Reset->hide();
    // This goes back to the New or Load choice; the chosen class and any name stay in the
    // character.
    game_.pc.plvl = 0;
}

void CSelect::Load()
{
    // A cancelled or failed load keeps the start screen open.
    if (!loadCharacter(game_, this)) return;
    game_.screens.show(forms::Cview);
    game_.screens.close(forms::cselect);
}

void CSelect::Quit() { game_.endProgram(); }

} // namespace dusk
