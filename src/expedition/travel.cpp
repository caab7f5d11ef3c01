// The walk: the timer, Forward, Back, Turn Around, Rest, the scenes along each route, the places
// where the story waits, and the refresh after every step.
#include "encounter.h"
#include "../core/classrules.h"
#include "../core/expeditionrules.h"
#include "../core/numeric.h"
#include "../game/forms.h"
#include "../game/game.h"
#include "../game/statustext.h"
#include "../system/random.h"

namespace dusk {

namespace {

// The two ways through the Whispering Woods, as against the dungeons.
bool inTheWoods(int route) { return route == RouteCode::WoodsToSafeHaven || route == RouteCode::WoodsToEclipse; }

// What a resting character hears at the druid ring, by draw and by road.
const char* const kShouts[6][2] = {
    {"Garrobo Shouts: Paying Well for a Port to Lavastorm!", "Garrobo Shouts: Paying for a Port to Lava Storm!"},
    {"Crysvil Shouts: Porting to All Druid Locations for Donations!", "Crysvil Shouts: Porting to All Druid Locations for Donations!"},
    {"Newbie Shouts: Can Someone give a Newbie some pp? PLZ!!", "Newbie Shouts: Can Someone give me some pp? PLZ!!"},
    {"Sulidal Shouts: Does Anyone have time to plvl me?", "Sulidal Shouts: Does Anyone have time to plvl me?"},
    {"Quaras Shouts: I R Uber l33t! I Ownz joo All! Muhahahaha!", "Quaras Shouts: I R Uber l33t! I Ownz joo All! Muhahahaha!"},
    {"Kelorf Shouts: Halp! Halp! A Skele-Dragon wants a piece of me!", "Kelorf Shouts: Halp! Halp! A Skele-Dragon wants a piece of me!"},
};

} // namespace

// Each tick of Timer1 is one forward step. Once a fight is under way the timer turns itself off,
// so walking resumes only when Forward enables it again.
void Encounter::TimerTick()
{
    if (game_.mon.infight == kTrue) {
        Timer1->setEnabled(false);
        return;
    }
    StepForward();
}

// Forward only starts the timer; the steps themselves come from TimerTick.
void Encounter::Forward() { Timer1->setEnabled(true); }

// Takes a single step back at once, rather than through the timer.
void Encounter::Back()
{
    ui.moveback->setText(game_.travel.originname);
    StepBack();
}

void Encounter::TurnAround()
{
    // With the back button hidden the character was heading out, so the buttons swap, the timer
    // stops and one step back is taken. Otherwise the buttons swap the other way and one step
    // forward is taken without restarting the timer.
    if (ui.moveback->isHidden()) {
        ui.moveback->show();
        ui.moveahead->hide();
        Timer1->setEnabled(false);
        StepBack();
    } else {
        ui.moveback->hide();
        ui.moveahead->show();
        StepForward();
    }
}

void Encounter::StepForward()
{
    TravelState& t = game_.travel;
    ui.moveahead->setText(t.destname);
    // The scene is drawn and the story is checked before the stride is added, so both read the
    // distance where the character stands. When a story fight starts, the function returns here
    // and the distance does not move on this step.
    SceneForward();
    if (StoryTriggerForward()) return;
    ui.desttxt->setText(QStringLiteral("Destination: ") + t.destname);
    // strideForward turns the sub-count and speed into a new sub-count and a whole step. Only the
    // step moves traveldist, and travelstep is zeroed once it has been used.
    const Stride s = strideForward(t.travelsub, game_.pc.pspeed);
    t.travelsub = s.travelsub;
    t.travelstep = s.travelstep;
    t.traveldist = wrap16(t.traveldist + t.travelstep);
    t.travelstep = 0;
    // In a fight the monster moves; otherwise the road refresh runs, which may roll an event.
    if (game_.mon.infight == kTrue) MonsterTurn();
    else if (game_.mon.infight == kFalse) RefreshStatus();
}

void Encounter::StepBack()
{
    TravelState& t = game_.travel;
    ui.moveback->setText(t.originname);
    ui.ptxt->clear();
    SceneBack();
    // Stepping back at distance 35 in the mines while special[1] is 1 brings the revenge fight,
    // after the distance is set to 34. StartStoryFight picks that row unless special[0] is 0 or 2.
    if (t.route == RouteCode::AbandonMines && t.traveldist == 35 && game_.pc.special[1].value() == 1) {
        t.traveldist = 34;
        StartStoryFight();
        return;
    }
    // Walking back on the woods road can also bring Kelorf, by the same draw as walking forward.
    if (KelorfTrigger()) return;
    ui.desttxt->setText(QStringLiteral("Returning to: ") + t.originname);
    const Stride s = strideBack(t.travelsub, game_.pc.pspeed);
    t.travelsub = s.travelsub;
    t.travelstep = s.travelstep;
    t.traveldist = wrap16(t.traveldist - t.travelstep);
    t.travelstep = 0;
    if (game_.mon.infight == kTrue) MonsterTurn();
    else if (game_.mon.infight == kFalse) RefreshStatus();
}

void Encounter::SceneForward()
{
    TravelState& t = game_.travel;
    MusicService& sound = game_.sound;
    const int d = t.traveldist;
    // stop halts the walk so the player stays at a landmark.
    const auto stop = [this] { Timer1->setEnabled(false); };
    switch (t.route) {
    case RouteCode::WoodsToSafeHaven:
    case RouteCode::WoodsToEclipse:
        ShowPicture(ui.TravelImg, t.route == RouteCode::WoodsToSafeHaven ? QStringLiteral("path") : QStringLiteral("trees"));
        sound.PlayMedia(QStringLiteral("outdoor.mid"), true);
        // At distance 25 both woods roads reach the druid ring and the walk stops; only the
        // Eclipse road shows a message about resting there.
        if (d == 25) {
            ShowPicture(ui.TravelImg, QStringLiteral("druidring"));
            stop();
            if (t.route == RouteCode::WoodsToEclipse) ShowMessage(QStringLiteral("This Ancient Druid Ring appears to be a safe place to rest."));
        }
        break;
    case RouteCode::AbandonMines:
    case RouteCode::GoblinCaves:
        // On dungeon roads the open path shows below 5 and the entrance at exactly 5, where the
        // walk stops; tunnels come beyond, with the picture chosen by the dungeon.
        if (d < 5) {
            ShowPicture(ui.TravelImg, QStringLiteral("path"));
            sound.PlayMedia(QStringLiteral("outdoor.mid"), true);
        } else if (d == 5) {
            ShowPicture(ui.TravelImg, QStringLiteral("goblintunnel"));
            stop();
            sound.PlayMedia(t.route == RouteCode::AbandonMines ? QStringLiteral("inmyst.mid") : QStringLiteral("defend.mid"), true);
        } else {
            ShowPicture(ui.TravelImg, t.route == RouteCode::AbandonMines ? QStringLiteral("tunnelright") : QStringLiteral("tunnelleft"));
            sound.PlayMedia(QStringLiteral("inmyst.mid"), true);
        }
        // From 45 on in the Goblin Caves the stronghold replaces the tunnel picture and music; the
        // walk stops only at exactly 45.
        if (t.route == RouteCode::GoblinCaves && d >= 45) { // the goblins' stronghold
            ShowPicture(ui.TravelImg, QStringLiteral("cavefort"));
            if (d == 45) {
                stop();
                t.msgticks = 0;
                ui.msgTxt->setText(QStringLiteral("You See a Stronghold in the Cavern Ahead."));
            }
            sound.PlayMedia(QStringLiteral("onward.mid"), true);
        }
        break;
    default: break;
    }
}

void Encounter::SceneBack()
{
    const TravelState& t = game_.travel;
    const int d = t.traveldist;
    QString picture, music;
    switch (t.route) {
    // Going back, each woods road shows the other's outbound picture, and the dungeon pictures
    // switch at 5 inclusive rather than below 5.
    case RouteCode::WoodsToSafeHaven: picture = d == 25 ? "druidring" : "trees"; music = "inmyst.mid"; break;
    case RouteCode::WoodsToEclipse: picture = d == 25 ? "druidring" : "path"; music = "outdoor.mid"; break;
    case RouteCode::AbandonMines:
        picture = d <= 5 ? "path" : "tunnellight";
        music = d <= 5 ? "inmyst.mid" : "defend.mid";
        break;
    case RouteCode::GoblinCaves:
        picture = d <= 5 ? "path" : "tunnellight";
        music = d <= 5 ? "outdoor.mid" : "inmyst.mid";
        break;
    // Any other route keeps the current picture and music.
    default: return;
    }
    if (inTheWoods(t.route) && d == 25) // the road's picture, then the ring
        ShowPicture(ui.TravelImg, t.route == RouteCode::WoodsToSafeHaven ? QStringLiteral("trees") : QStringLiteral("path"));
    ShowPicture(ui.TravelImg, picture);
    game_.sound.PlayMedia(music, true);
}

// Only exact distances fire, read before the stride is added. The mines fire at 30 (special[0] 0),
// 35 (special[1] 1) and 50 (special[0] 2); the caves fire at 30, 40 and 50 as special[2] goes 0, 1
// and 2. StartStoryFight then picks the row from the same values.
bool Encounter::StoryTriggerForward()
{
    const TravelState& t = game_.travel;
    const int s1 = game_.pc.special[0].value(), s2 = game_.pc.special[1].value(), s3 = game_.pc.special[2].value();
    const int d = t.traveldist;
    bool fires = false;
    switch (t.route) {
    case RouteCode::WoodsToSafeHaven: return KelorfTrigger();
    case RouteCode::AbandonMines: fires = (d == 30 && s1 == 0) || (d == 35 && s2 == 1) || (d == 50 && s1 == 2); break;
    case RouteCode::GoblinCaves: fires = (d == 30 && s3 == 0) || (d == 40 && s3 == 1) || (d == 50 && s3 == 2); break;
    default: break;
    }
    if (fires) StartStoryFight();
    return fires;
}

// On the road toward Safe Haven, while Kelorf is missing, one step in fifty before the druid ring
// brings his voice. The draw is only taken where it can matter.
bool Encounter::KelorfTrigger()
{
    const TravelState& t = game_.travel;
    // Only distances below 25 count, so the druid ring and the road beyond stay quiet; special[1]
    // must be exactly 2.
    if (t.route != RouteCode::WoodsToSafeHaven || game_.pc.special[1].value() != 2 || t.traveldist >= 25) return false;
    game_.random.reseed();
    // Only the result 25 brings him; StartStoryFight then draws again between the Blood Reaver and
    // the shout alone.
    if (drawOneTo(game_.random.draw(), 50) != 25) return false;
    StartStoryFight();
    return true;
}

// The walking screen's refresh. It ages the message, updates the status texts and regeneration,
// plays ambient sound and leaves the road at either end. Outside a fight it also resets the panel
// and rolls the travel event.
void Encounter::RefreshStatus()
{
    Character& pc = game_.pc;
    TravelState& t = game_.travel;
    MonsterState& m = game_.mon;
    t.msgticks = wrap16(t.msgticks + 1);
    // A message shown with msgticks reset to 0 survives two refreshes and is cleared on the third.
    if (t.msgticks > 2) ui.msgTxt->clear();
    if (m.infight == kTrue) MonsterTurn();
    // If gone_ is set during MonsterTurn, the refresh ends there.
    if (gone_) return;
    if (m.infight == kFalse) {
        m.storyfight = kFalse;
        setWindowTitle(t.placename);
    }
    ui.desttxt->show();
    const bool dungeon = t.route == RouteCode::AbandonMines || t.route == RouteCode::GoblinCaves;
    // In a dungeon with travelsub 3 and traveldist 12 this reads "3 steps / 12 strides", then
    // "from" and the origin; on a woods road it reads "3 strides / 12 miles".
    ui.traveldist->setText(QString::number(t.travelsub) + (dungeon ? QStringLiteral(" steps / ") : QStringLiteral(" strides / ")) +
                           QString::number(t.traveldist) +
                           (dungeon ? (t.traveldist == 1 ? QStringLiteral(" stride") : QStringLiteral(" strides"))
                                    : QStringLiteral(" miles")) +
                           QStringLiteral("\r\nfrom ") + t.originname);
    pc.pnextexp = experienceThreshold(pc.plvl);
    if (pc.pexp < pc.pnextexp) ui.pview->setText(QStringLiteral("&View Stats"));
    if (pc.pexp > pc.pnextexp) ui.pview->setText(QStringLiteral("LE&VEL UP!"));

    // slow regeneration on the road; the Ring of Regeneration makes it six times faster
    t.regentick = wrap16(t.regentick + 1);
    // Without the ring, regeneration comes on every 25th refresh. With special[0] above 5, a low
    // counter jumps to 22: 1 becomes 22, then 23, 24 and 25, so regeneration comes every 4th
    // refresh.
    if (pc.special[0].value() > 5 && t.regentick < 20) t.regentick = 22;
    if (t.regentick > 24) {
        pc.php = wrap16(pc.php + 2);
        pc.pmp = wrap16(pc.pmp + 1);
        pc.pabi = wrap16(pc.pabi + 1);
        t.regentick = 0;
    }
    // The clamps keep regeneration from leaving any value above its maximum.
    if (pc.php >= pc.pmaxhp) pc.php = pc.pmaxhp;
    if (pc.pmp >= pc.pmaxmp) pc.pmp = pc.pmaxmp;
    if (pc.pabi >= pc.pmaxabi) pc.pabi = pc.pmaxabi;
    ShowStatusLine();
    ui.plvlup->show();
    ui.plvlup->setText(QStringLiteral("next level: ") + QString::number(pc.pnextexp));
    ui.goldlabel->show();
    ui.goldlabel->setText(statText(pc, Stat::Gold));

    game_.random.reseed();
    const int ambient = drawOneTo(game_.random.draw(), 200);
    // Route codes from WoodsToSafeHaven to GoblinCaves are taken as consecutive and index the
    // sound table in that order. Results below 5 play the route's sound, and results above 195
    // play wing flaps.
    if (t.route >= RouteCode::WoodsToSafeHaven && t.route <= RouteCode::GoblinCaves) {
        static const char* const kRouteSound[] = {"\\sound\\windbird.wav", "\\sound\\waterbird.wav",
                                                  "\\sound\\rockfall.wav", "\\sound\\rockfall.wav"};
        if (ambient < 5) game_.sound.PlayWave(QString::fromLatin1(kRouteSound[t.route - RouteCode::WoodsToSafeHaven]));
        if (ambient > 195) game_.sound.PlayWave(QStringLiteral("\\sound\\wingflap.wav"));
    }

    // Walking below 0 returns to the tier's town, and passing 50 on a woods road reaches the town
    // at its end. LeaveFor's result ends the refresh.
    if ((t.tier == 1 && t.traveldist < 0) || (t.route == RouteCode::WoodsToSafeHaven && t.traveldist > 50))
        return LeaveFor(forms::Area1);
    if ((t.tier == 2 && t.traveldist < 0) || (t.route == RouteCode::WoodsToEclipse && t.traveldist > 50))
        return LeaveFor(forms::Area2);

    // In a fight the panel is left as MonsterTurn drew it.
    if (m.infight != kFalse) return;
    TravelLayout();
    ui.padvance->setEnabled(false);
    ui.plvlup->show();
    for (QLabel* label : std::initializer_list<QLabel*>{ui.ptohitlabel, ui.montohitlabel, ui.mdmglabel, ui.pdmglabel,
                                                        ui.ptxt, ui.montxt, ui.fdistance, ui.eindex})
        label->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{ui.pimage, ui.monimage, ui.sbuff, ui.pbuff, ui.pbuff2, ui.kill}) w->hide();
    // Any shield bonus ends with the fight.
    game_.fight.shieldbonus = 0;
    // The resting spot at 25 stops the walk and never rolls an event; distances 0 and 1 roll none
    // either.
    if (t.traveldist == 25) {
        Timer1->setEnabled(false);
        game_.random.reseed();
        const int thought = drawOneTo(game_.random.draw(), 3);
        if (thought == 1) ui.msgTxt->setText(QStringLiteral("Something tells you this might be a safe spot to Rest..."));
        if (thought == 2) ui.msgTxt->setText(QStringLiteral("A Six-Pack would sure be Nice Now...."));
    } else if (t.traveldist > 1) {
        RollTravelEvent();
    }
}

void Encounter::RestClicked()
{
    Character& pc = game_.pc;
    TravelState& t = game_.travel;
    Timer1->setEnabled(false);
    // Resting at the druid ring may bring a passer-by's shout. kShouts has one column per woods
    // road, chosen by route - WoodsToSafeHaven, and only results up to 6 have a line.
    if (inTheWoods(t.route) && t.traveldist == 25) {
        t.msgticks = 0;
        game_.random.reseed();
        const int shout = drawOneTo(game_.random.draw(), 25);
        if (shout <= 6) ui.montxt->setText(QString::fromLatin1(kShouts[shout - 1][t.route - RouteCode::WoodsToSafeHaven]));
    }
    // A character at 0 hit points or fewer is sent back to the start screen.
    if (pc.php <= 0) return LeaveFor(forms::cselect); // R.I.P.
    ui.msgTxt->hide();
    ui.msgImg->hide();
    // restcount cycles 1 to 7, then 0; counts 2, 4 and 6 restore one hit point, one ability point
    // and one mana point in turn.
    t.restcount = wrap16(t.restcount + 1);
    if (t.restcount > 7) t.restcount = 0;
    if (t.restcount == 2) pc.php = wrap16(pc.php + 1);
    if (pc.php > pc.pmaxhp) pc.php = pc.pmaxhp;
    if (t.restcount == 4) pc.pabi = wrap16(pc.pabi + 1);
    if (pc.pabi > pc.pmaxabi) pc.pabi = pc.pmaxabi;
    if (t.restcount == 6) pc.pmp = wrap16(pc.pmp + 1);
    if (pc.pmp > pc.pmaxmp) pc.pmp = pc.pmaxmp;
    ui.ptxt->setText(QStringLiteral("You Rest for awhile trying not to attract any attention..."));
    // Only those three counts in every eight let the world move on: the monster's turn in a fight,
    // or a road refresh outside one.
    if (t.restcount == 2 || t.restcount == 4 || t.restcount == 6) {
        if (game_.mon.infight == kTrue) MonsterTurn();
        else if (game_.mon.infight == kFalse) RefreshStatus();
    }
}

} // namespace dusk
