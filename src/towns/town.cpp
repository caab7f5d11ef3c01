/*
 * Shared behaviour of the two town screens: a subclass constructor builds its form with setupUi
 * and then calls bindControls, which looks the widgets up by object name and wires the buttons.
 * Each subclass load resets game_.travel for its town and disables both departures; the picture,
 * the shop, the stats view or a visit that allows it enables them again. Depart turns the
 * Departure a subclass returns for button 1 or 2 into game_.travel and hands over to the encounter
 * screen.
 */
#include "town.h"
#include "ui_area1.h"
#include "ui_area2.h"
#include "../core/state.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "../game/statustext.h"
#include "../widgets/clicklabel.h"
#include "../widgets/dialogs.h"
#include "../widgets/picturebox.h"
#include <QPushButton>

namespace dusk {

namespace {
// Looks a child up by object name. Q_ASSERT_X stops a debug build when the form lacks it, while a
// release build returns null to the caller.
template <typename T>
T* control(QWidget* screen, const char* name)
{
    T* found = screen->findChild<T*>(QLatin1String(name));
    Q_ASSERT_X(found, "Town", name);
    return found;
}
} // namespace

// self_ keeps this town's form name so that Depart and QuitGame can close this screen by name.
Town::Town(Game& game, FormName form) : Screen(game.screens, form), game_(game), self_(form) {}

// Must run after setupUi, since findChild can only find widgets the form has already created; both
// subclass constructors keep that order.
void Town::bindControls()
{
    Image1 = control<PictureBox>(this, "Image1");
    StoryImg = control<PictureBox>(this, "StoryImg");
    StoryTxt = control<ClickLabel>(this, "StoryTxt");
    StoryBack = control<QLabel>(this, "StoryBack");
    Travel = control<QPushButton>(this, "Travel");
    Travel2 = control<QPushButton>(this, "Travel2");
    plvllabel = control<QLabel>(this, "plvllabel");
    hplabel = control<QLabel>(this, "hplabel");
    mplabel = control<QLabel>(this, "mplabel");
    abilabel = control<QLabel>(this, "abilabel");
    explabel = control<QLabel>(this, "explabel");
    connect(Travel, &QPushButton::clicked, this, [this] { Depart(1); });
    connect(Travel2, &QPushButton::clicked, this, [this] { Depart(2); });
    connect(control<QPushButton>(this, "Shop1"), &QPushButton::clicked, this, &Town::EquipmentShop);
    connect(control<QPushButton>(this, "pview"), &QPushButton::clicked, this, &Town::ViewStats);
    connect(control<QPushButton>(this, "quit"), &QPushButton::clicked, this, &Town::QuitGame);
    connect(Image1, &PictureBox::clicked, this, &Town::PictureClicked);
    connect(StoryTxt, &ClickLabel::clicked, this, &Town::HideStoryPanel);
    connect(control<QPushButton>(this, "Healer"), &QPushButton::clicked, this, &Town::Healer);
    // the rumours are "Rumors" in Safe Haven and "StoryButton" in Eclipse
    QPushButton* rumours = findChild<QPushButton*>(QStringLiteral("Rumors"));
    // findChild without the assert is tried first, so a town lacking "Rumors" falls back to the
    // asserted lookup of "StoryButton".
    connect(rumours ? rumours : control<QPushButton>(this, "StoryButton"), &QPushButton::clicked, this, &Town::Rumours);
    connect(control<QPushButton>(this, "Quest"), &QPushButton::clicked, this, &Town::QuestGiver);
    connect(control<QPushButton>(this, "Hall"), &QPushButton::clicked, this, &Town::GuildHall);
    connect(control<QPushButton>(this, "Library"), &QPushButton::clicked, this, &Town::Library);
    prepareControls();
}

void Town::ShowStatusLine(const QString& levelPrefix)
{
    // Only the level prefix differs: Safe Haven's load passes "Level: ", while Eclipse's load and
    // the healer pass "Lvl: ".
    showStatusLine(game_.pc, levelPrefix, plvllabel, hplabel, mplabel, abilabel, explabel);
}

void Town::HideStoryPanel()
{
    StoryBack->hide();
    StoryTxt->hide();
    StoryImg->hide();
}

void Town::EnableDepartures()
{
    Travel->setEnabled(true);
    Travel2->setEnabled(true);
}

void Town::Depart(int which)
{
    // which is 1 for Travel and 2 for Travel2; each subclass treats any value other than 1 as
    // button 2.
    const Departure d = departure(which);
    TravelState& t = game_.travel;
    t.tier = d.tier;
    // Every departure starts a route at distance 1. A negative danger, which both woods routes
    // give, keeps the danger already set.
    t.traveldist = 1;
    t.route = d.route;
    if (d.danger >= 0) t.danger = d.danger;
    t.destname = QString::fromLatin1(d.destname);
    t.originname = QString::fromLatin1(d.originname);
    t.placename = QString::fromLatin1(d.placename);
    game_.pc.intown = kFalse;
    // Abandon Mines sets closeTownFirst, so that town is closed before the encounter screen is
    // shown; the close after the show runs for every departure.
    if (d.closeTownFirst) game_.screens.close(self_);
    game_.screens.show(forms::Encounter);
    game_.screens.close(self_);
}

void Town::EquipmentShop()
{
    EnableDepartures();
    HideStoryPanel();
    game_.screens.show(forms::Shop);
}

void Town::ViewStats()
{
    EnableDepartures();
    // Unlike the shop, the stats view marks the character as in town before it opens.
    game_.pc.intown = kTrue;
    HideStoryPanel();
    game_.screens.show(forms::Cview);
}

void Town::QuitGame()
{
    // Any answer but Yes leaves the town open; on Yes, character select is shown before this town
    // is closed.
    if (game_.dialogs.messageBox(this, QStringLiteral("Are You Sure You Want to Exit This Game?"),
                                 QStringLiteral("Exit Game?"), MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    game_.screens.show(forms::cselect);
    game_.screens.close(self_);
}

void Town::PictureClicked()
{
    HideStoryPanel();
    EnableDepartures();
}

// ---- Safe Haven ----------------------------------------------------------------------------------

SafeHaven::SafeHaven(Game& game) : Town(game, forms::Area1)
{
    Ui::Area1().setupUi(this);
    bindControls();
}

void SafeHaven::load()
{
    TravelState& t = game_.travel;
    // Departures stay disabled until the picture, the shop, the stats view or a visit that allows
    // it enables them.
    Travel->setEnabled(false);
    Travel2->setEnabled(false);
    game_.sound.StopMusic();
    game_.sound.PlayWave(QStringLiteral("\\sound\\bird.wav"));
    game_.sound.PlayMedia(QStringLiteral("village.mid"), true);
    game_.pictures.show(*Image1, PictureKind::Bitmap, QStringLiteral("safehaven"));
    StoryTxt->setText(QStringLiteral("There's Something Evil Lurking in the Bottom of the Abandon Mines!  But they say "
                                     "there's some great treasures down there too..."));
    t.traveldist = 0;
    // A tier of 2, left by Eclipse, becomes 1, so the block below resets place and route: arriving
    // with tier 2 ends with tier 1, route AtRest and the Safe Haven name. A tier other than 1 or 2
    // keeps its place and route, and traveldist is 0 in every case.
    if (t.tier == 2) t.tier = 1;
    if (t.tier == 1) {
        t.placename = QStringLiteral("The Village of Safe Haven");
        t.route = RouteCode::AtRest;
        t.tier = 1;
        t.traveldist = 0;
    }
    game_.pc.intown = kTrue;
    game_.pc.shopreturn = kFalse;
    ShowStatusLine(QStringLiteral("Level: "));
}

Town::Departure SafeHaven::departure(int which) const
{
    // Button 1 leads through Whispering Woods to Eclipse, keeping the current danger with -1; any
    // other value gives the Abandon Mines at danger 3, with the town closed first.
    if (which == 1) return {1, RouteCode::WoodsToEclipse, -1, "Eclipse", "Safe Haven", "Whispering Woods", false};
    return {1, RouteCode::AbandonMines, 3, "Abandon Mines", "Safe Haven", "Abandon Mines", true};
}

// ---- Eclipse -------------------------------------------------------------------------------------

Eclipse::Eclipse(Game& game) : Town(game, forms::Area2)
{
    Ui::Area2().setupUi(this);
    bindControls();
}

void Eclipse::load()
{
    TravelState& t = game_.travel;
    game_.sound.PlayMedia(QStringLiteral("defend.mid"), true);
    game_.sound.PlayWave(QStringLiteral("\\sound\\windbird.wav"));
    Travel->setEnabled(false);
    Travel2->setEnabled(false);
    StoryTxt->setText(QStringLiteral("Some Strange Creatures have joined forces with the Goblins. They must be stopped "
                                     "before they overrun the City!"));
    game_.pictures.show(*Image1, PictureKind::Bitmap, QStringLiteral("eclipse"));
    // Mirrors Safe Haven with the tiers swapped: tier 1 becomes 2 and the City of Eclipse is set.
    // Here traveldist becomes 1, and only when the tier reaches 2; other tiers leave traveldist as
    // it was.
    if (t.tier == 1) t.tier = 2;
    if (t.tier == 2) {
        t.placename = QStringLiteral("The City of Eclipse");
        t.route = RouteCode::AtRest;
        t.tier = 2;
        t.traveldist = 1;
    }
    game_.pc.intown = kTrue;
    game_.pc.shopreturn = kFalse;
    ShowStatusLine(QStringLiteral("Lvl: "));
}

Town::Departure Eclipse::departure(int which) const
{
    // Button 1 goes back through Whispering Woods to Safe Haven with the danger unchanged; any
    // other value gives the Goblin Caves at danger 5, with the town closed only after the
    // encounter screen shows.
    if (which == 1) return {2, RouteCode::WoodsToSafeHaven, -1, "Safe Haven", "Eclipse", "Whispering Woods", false};
    return {2, RouteCode::GoblinCaves, 5, "Goblin Caves", "Eclipse", "Goblin Caves", false};
}

} // namespace dusk
