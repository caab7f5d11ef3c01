// The story opponents waiting on the roads and in the dungeons, and what their fights lead to.
#include "encounter.h"
#include "../core/numeric.h"
#include "../game/game.h"
#include "../system/random.h"

namespace dusk {

namespace {

// The story opponents, by the number the story gives them. Row 5 is Kelorf's shout alone.
enum Foe : i16 {
    // Each value is a row of the foe table. It is stored in m.storyfoe and read back by
    // StoryFightOutcome and StorySparesTheLoser.
    ZisikpusTest = 1,
    EarthElemental = 2,
    ZisikpusRevenge = 3,
    BloodReaver = 4,
    KelorfShout = 5,
    GoblinLord = 6,
    EvilEye = 7,
    MonsterEye = 8,
};

// One row of the story table: the opponent's name and rank for the fight, its picture, and the two
// lines shown in montxt and msgTxt.
struct StoryFoe {
    const char* name;
    i16 rank;
    const char* picture;
    const char* montxt;
    const char* message;
};

// Returns the row for a foe number; any number outside 1 to 8 gets the empty row 0, and
// StartStoryFight returns before it would use that row.
const StoryFoe& foe(int row)
{
    static const StoryFoe foes[9] = {
        {},
        {"Zisikpus", 15, "zisik", "Zisikpus Steps into Your Path.",
         "Another Treasure Hunter! If you can Beat Me, I'll Reward You!"},
        {"An Earth Elemental", 20, "elemental", "An Earth Elemental Blocks Your Path.",
         "This must be the Elemental Maxi told you about."},
        {"Zisikpus", 25, "zisik", "Zisikipus Looks Really Upset!",
         "You Killed My Earth Pet! You're Gonna Pay for That Mistake!"},
        {"A Blood Reaver", 30, "dragskelly", "Kelorf Shouts: Halp! Halp! A Blood Reaver wants a piece of Me!",
         "You've found Kelorf as well as the Blood Reaver, this Looks Like a Fight to the Death!"},
        {nullptr, 0, nullptr, "Halp! Halp! I've got a Blood Reaver that wants a piece of me!", "You hear Kelorf Shouting!"},
        {"A Crazed Goblin Lord", 15, "goblinlord", "", "A Crazed Goblin Lord Blocks the Passage Ahead!"},
        {"An Evil Eye", 20, "evileye", "", "An Evil Eye Looms in the Corridor Ahead!"},
        {"A Monster Eye", 30, "evileye", "A Monster Eye Looms Comes For You!", "You Are Petrified With Fear!"},
    };
    return foes[row >= 1 && row <= 8 ? row : 0];
}

QString text(const char* latin1) { return QString::fromLatin1(latin1); }

} // namespace

// Picks the story opponent from the route and the three progress values in special, then sets it
// up as a boss fight and starts it. The conditions are tried in order and the first that holds
// wins, so on the Abandon Mines special[0] at 0 or 2 takes precedence over special[1] at 1.
void Encounter::StartStoryFight()
{
    const Character& pc = game_.pc;
    MonsterState& m = game_.mon;
    const int route = game_.travel.route;
    const int s1 = pc.special[0].value(), s2 = pc.special[1].value(), s3 = pc.special[2].value();
    game_.travel.msgticks = 0;
    ui.msgTxt->show();

    int row = 0;
    if (route == RouteCode::AbandonMines && s1 == 0) row = ZisikpusTest;
    else if (route == RouteCode::AbandonMines && s1 == 2) row = EarthElemental;
    else if (s2 == 1 && route == RouteCode::AbandonMines) row = ZisikpusRevenge;
    else if (s2 == 2 && route == RouteCode::WoodsToSafeHaven) {
        game_.random.reseed();
        // Results up to 2 bring the Blood Reaver itself; any higher result brings only Kelorf's
        // shout.
        row = drawOneTo(game_.random.draw(), 3) <= 2 ? BloodReaver : KelorfShout;
    } else if (route == RouteCode::GoblinCaves && s3 == 0) row = GoblinLord;
    else if (route == RouteCode::GoblinCaves && s3 == 1) row = EvilEye;
    else if (route == RouteCode::GoblinCaves && s3 == 2) row = MonsterEye;
    // When no condition matched there is no fight, though msgTxt has already been shown and
    // msgticks zeroed.
    if (row == 0) return;
    const StoryFoe& f = foe(row);
    if (row == KelorfShout) { // only his voice: the walk goes on
        ui.montxt->setText(text(f.montxt));
        ui.msgTxt->setText(text(f.message));
        return;
    }
    ui.monimage->show();
    // The kill widget stays as it was for the Zisikpus and Earth Elemental fights and is hidden
    // for all others.
    if (row != ZisikpusTest && row != EarthElemental && row != ZisikpusRevenge) ui.kill->hide();
    ShowPicture(ui.monimage, text(f.picture));
    ui.montxt->setText(text(f.montxt));
    ui.msgTxt->setText(text(f.message));
    // With rank, name and bossfight set here, SpawnMonster keeps them and starts the opponent at
    // distance 8. storyfoe tells the outcome code later which fight this was.
    m.monrank = f.rank;
    m.monname = text(f.name);
    m.bossfight = kTrue;
    m.storyfoe = i16(row);
    SpawnMonster();
    // Music is switched after SpawnMonster, which plays none itself for a boss fight.
    game_.sound.StopMusic();
    game_.sound.PlayMedia(QStringLiteral("onward.mid"), true);
}

// Puts the panel back to the travel layout and clears bossfight and infight, so the next step is
// handled as walking.
void Encounter::ResetFightPanel()
{
    TravelLayout();
    for (QLabel* label : std::initializer_list<QLabel*>{ui.ptohitlabel, ui.montohitlabel, ui.fdistance, ui.pdmglabel})
        label->clear();
    ui.pbuff->hide();
    ui.pbuff2->hide();
    ui.kill->hide();
    ShowStatusLine();
    game_.mon.bossfight = kFalse;
    game_.mon.infight = kFalse;
}

// Settles a story fight that has just ended, as the fight of the opponent that was met: a victory
// when the character stands above 0 hit points, else a loss.
void Encounter::StoryFightOutcome()
{
    Character& pc = game_.pc;
    MonsterState& m = game_.mon;
    TravelState& t = game_.travel;
    NumberCell* special = pc.special;
    game_.travel.msgticks = 0;
    ui.msgTxt->show();
    m.bossfight = kFalse;
    ResetFightPanel();
    // A character at 0 hit points or below has lost; the cases below that test the outcome read
    // this one value.
    const bool lost = pc.php <= 0;
    const QString& name = pc.pname;
    // A null QString, such as {}, leaves that label as it is, while an empty literal clears it.
    const auto say = [this](const QString& p, const QString& mon, const QString& msg) {
        if (!p.isNull()) ui.ptxt->setText(p);
        if (!mon.isNull()) ui.montxt->setText(mon);
        if (!msg.isNull()) ui.msgTxt->setText(msg);
    };
    const auto showStoryPicture = [this](const char* picture) {
        ShowPicture(ui.monimage, text(picture));
        ui.monimage->show();
    };
    const auto won = [this] {
        ui.ptxt->show();
        ui.pdmglabel->hide();
        ui.kill->hide();
    };
    // Both arrays run in the same colour order (red, blue, green, black), so index k pairs a count
    // with its capacity.
    i16* const potions[4] = {&pc.predpot, &pc.pbluepot, &pc.pgreenpot, &pc.pblackpot};
    i16* const capacities[4] = {&pc.predmax, &pc.pbluemax, &pc.pgreenmax, &pc.pblackmax};

    switch (m.storyfoe) {
    case ZisikpusTest:
        showStoryPicture("zisik");
        // Losing the test is forgiven: every colour is set to 4, hit points to 1, and the walk is
        // put back to distance 1.
        if (lost) {
            ResetFightPanel();
            game_.sound.PlayMedia(QStringLiteral("died.mid"), true);
            say(QStringLiteral("Bow to Your Uberness, hahaha, ") + name + QStringLiteral("!"),
                QStringLiteral("Just Kidding, ") + name + QStringLiteral(". Better drink to your Health asap."),
                QStringLiteral("You still need some practice... I'll help you back to town."));
            for (i16* p : potions) *p = 4;
            pc.php = 1;
            t.traveldist = 1;
        } else {
            won();
            say(QStringLiteral("You Passed the Test! Next Time I won't go so easy on ya, ") + name + QStringLiteral("!"),
                QStringLiteral("Zisik gives You his Special Potion Bag and Potions..."),
                QStringLiteral("Here take this, you can carry more potions now, and sell off your extras. I'll Escort you outta the Mines."));
            // Winning raises every capacity to 10, fills each colour to 6 and pays 2 × rank ×
            // level gold; rank 15 at level 3 gives 90. The sum is taken in long long before
            // wrapping.
            for (i16* c : capacities) *c = 10;
            for (i16* p : potions) *p = 6;
            pc.pgold = wrap32(static_cast<long long>(pc.pgold) + 2LL * m.monrank * pc.plvl);
            pc.potname[4] = QStringLiteral("Zisik's Special Potion Bag");
            game_.sound.PlayWave(QStringLiteral("\\sound\\levelup.wav"));
            // special[0] = 1 stops this test from triggering again, since it needs special[0] at
            // 0.
            special[0] = 1;
            t.traveldist = 4;
        }
        break;
    case EarthElemental:
        if (lost) {
            // A loss here is left to CheckDeath.
            CheckDeath();
        } else {
            say(QStringLiteral("You've Defeated the Earth Elemental!"),
                QStringLiteral("Under the Lifeless Earth Elemental is a Pair of Boots..."),
                QStringLiteral("Now you gotta get back to Safe Haven and find Maxi!"));
            // special[1] = 1 makes Zisikpus return for revenge on the Abandon Mines at distance
            // 35, whether walking forward or back.
            special[0] = 3;
            special[1] = 1;
        }
        break;
    case ZisikpusRevenge:
        // This fight ends with the same words whatever the outcome, and it changes no progress
        // value.
        say(QStringLiteral("Bah! You may have won this time, but not next time!!"),
            m.monname + QStringLiteral(" makes a Hasty Retreat!"),
            QStringLiteral("I bet Maxi put you up to this the @#$% Skirt Wearer!"));
        ui.pdmglabel->hide();
        ui.kill->hide();
        break;
    case BloodReaver:
        ShowPicture(ui.monimage, text("kelorf")); // Kelorf stands where the Blood Reaver stood
        ResetFightPanel();
        if (lost) {
            game_.sound.PlayMedia(QStringLiteral("died.mid"), true);
            ui.ptxt->setText(QStringLiteral("Looks Like You got Whooped, ") + name +
                             QStringLiteral("! Here, Have a 6-Pack and Drink Up before you do anything Else."));
            // Losing still ends with 6 more red potions, hit points at 0 and the class potion
            // filled: blue for a Wizard, green for the other three classes.
            pc.predpot = wrap16(pc.predpot + 6);
            ui.montxt->setText(QStringLiteral("That Blood Reaver is still running Loose Out here..."));
            pc.php = 0;
            if (pc.pclass == ClassCode::Wizard) pc.pbluepot = pc.pbluemax;
            else if (pc.pclass == ClassCode::Warrior || pc.pclass == ClassCode::Ranger || pc.pclass == ClassCode::Rogue)
                pc.pgreenpot = pc.pgreenmax;
            // The extra note only appears while special[0] is still below 5; afterwards special[0]
            // is set to 5 in either case.
            if (special[0].value() < 5)
                say({}, QStringLiteral("There is Still Another Blood Reaver Out Here...."),
                    QStringLiteral("Give Galane this note and tell him I'll be back after the Last Blood Reaver is Dead."));
            special[0] = 5;
        } else {
            game_.sound.PlayWave(QStringLiteral("\\sound\\levelup.wav"));
            say(QStringLiteral("WOOT! WTG ") + name + QStringLiteral("! That Blood Reaver is one Nasty Skele-Dragon!"),
                QStringLiteral("Here You could use some 6-Packs to Refresh Yourself."), {});
            pc.predpot = pc.predmax;
            // sixMore adds six but never goes past capacity: 7 of 10 becomes 10, and 2 of 10
            // becomes 8.
            const auto sixMore = [](i16& count, i16 capacity) { count = wrap16(std::min(count + 6, int(capacity))); };
            if (pc.pclass == ClassCode::Warrior || pc.pclass == ClassCode::Rogue) sixMore(pc.pgreenpot, pc.pgreenmax);
            else if (pc.pclass == ClassCode::Wizard) sixMore(pc.pbluepot, pc.pbluemax);
            else if (pc.pclass == ClassCode::Ranger) sixMore(pc.pblackpot, pc.pblackmax);
            // The amulet line stays only on a later victory; on a first one, with special[0] below
            // 5, it is replaced by the note for Galane.
            ui.msgTxt->setText(QStringLiteral("Oh Yeah, take this Amulet, I'm not using it and you have certainly Earned it!"));
            if (special[0].value() < 5) {
                ui.msgTxt->setText(QStringLiteral("Give Galane this note and tell him I'll be back after the Blood Reaver is Dead."));
                special[0] = 5;
            } else {
                // A win with special[0] already at 5 or more moves it to 7 and sets special[1] to
                // 3, which ends the woods trigger that needs 2. It also pays rank × level gold,
                // for example 30 × 4 = 120.
                special[0] = 7;
                special[1] = 3;
                pc.pgold = wrap32(static_cast<long long>(pc.pgold) + m.monrank * pc.plvl);
            }
        }
        break;
    case GoblinLord:
        say(QStringLiteral("The Goblin Lord Falls Lifeless to the Ground."), QStringLiteral("You feel a sense of Foreboding."),
            QStringLiteral("You Find Some Potions on the Corpse!"));
        // Each colour is filled to its capacity; special[2] = 1 moves the Goblin Caves story on to
        // the Evil Eye at distance 40.
        for (int k = 0; k < 4; ++k) *potions[k] = *capacities[k];
        special[2] = 1;
        break;
    case EvilEye:
        say(QStringLiteral("SPLAT! The Evil Eye Falls Lifelessly to the Ground."), QStringLiteral(""),
            QStringLiteral("A Chill Wind Blows through the Tunnel."));
        // special[2] = 2 brings the Monster Eye at distance 50.
        special[2] = 2;
        break;
    case MonsterEye:
        showStoryPicture("bamor");
        if (lost) {
            ResetFightPanel();
            game_.sound.PlayMedia(QStringLiteral("died.mid"), true);
            say(QStringLiteral("It's too Dangerous in Here Alone, ") + name + QStringLiteral("!"),
                QStringLiteral("You're Lucky to be Alive, Drink some Health Potions."), {});
            pc.predpot = pc.predmax;
            pc.php = 1;
        } else {
            won();
            say(name + QStringLiteral("!"), QStringLiteral(""), {});
        }
        // Whatever the outcome, a value below 8 sends the character back to distance 1. Exactly 8
        // moves special[0] to 9 and special[2] to 3, after which no Goblin Caves trigger matches;
        // above 8 nothing changes.
        if (special[0].value() < 8) {
            ui.msgTxt->setText(QStringLiteral("You need to go back to Eclipse and bring Help."));
            t.traveldist = 1;
        } else if (special[0].value() == 8) {
            special[0] = 9;
            special[2] = 3;
            ui.msgTxt->setText(QStringLiteral("Take my Ring of Return and bring back some Help."));
            game_.sound.PlayWave(QStringLiteral("\\sound\\killmon.wav"));
        }
        break;
    default: break;
    }
    ShowStatusLine();
}

// Whether losing to the opponent of this story fight is part of the story rather than a death.
bool Encounter::StorySparesTheLoser() const
{
    // These four fights turn a defeat into a story outcome; Zisikpus's revenge, the Goblin Lord
    // and the Evil Eye do not.
    const int f = game_.mon.storyfoe;
    return f == ZisikpusTest || f == EarthElemental || f == BloodReaver || f == MonsterEye;
}

} // namespace dusk
