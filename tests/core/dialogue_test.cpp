// The townsfolk's dialogue: every row of the healers', the rumours', the quest givers', the guild
// halls' and the libraries' tables, with their portraits, texts, sounds, rewards and counters.
#include "core/dialogue.h"
#include <gtest/gtest.h>
#include <string>

namespace dusk {
namespace {

// Short names for the two towns keep each table row on one line.
constexpr TownCode SH = TownCode::SafeHaven;
constexpr TownCode EC = TownCode::Eclipse;
// The level-up sound path as the visits report it, backslashes included.
const std::string kLevelUp = "\\sound\\levelup.wav";

std::string str(const QString& s) { return s.toStdString(); }
// Only the two towns are named, and any code other than Safe Haven is labelled Eclipse.
std::string townName(TownCode t) { return t == SH ? "Safe Haven" : "Eclipse"; }

// Builds a character with a Warrior's starting attributes and speed. Its three story counters
// special[0..2] are given as s1, s2 and s3, the values every table below is keyed on.
Character character(int s1, int s2, int s3, int pclass = 1)
{
    Character pc;
    pc.pname = QStringLiteral("Ada");
    pc.pclass = i16(pclass);
    pc.pstr = 15, pc.pwis = 6, pc.pdex = 7, pc.pagi = 8, pc.pcon = 15, pc.pspeed = 7;
    pc.special[0] = s1;
    pc.special[1] = s2;
    pc.special[2] = s3;
    return pc;
}

// Sound paths are turned into std::string so gtest can compare the whole list and print it on
// failure.
std::vector<std::string> waves(const ServiceVisit& v)
{
    std::vector<std::string> out;
    for (const QString& w : v.waves) out.push_back(str(w));
    return out;
}

using Waves = std::vector<std::string>;

// What a visit puts on the story panel, the sounds it plays and whether it opens the departures.
void expectVisit(const ServiceVisit& v, const std::string& portrait, const std::string& text, const Waves& sounds, bool opens)
{
    // Each field is compared separately so a failure names the one that differs, and sounds are
    // compared as an ordered list.
    EXPECT_EQ(str(v.portrait), portrait);
    EXPECT_EQ(str(v.text), text);
    EXPECT_EQ(waves(v), sounds);
    EXPECT_EQ(v.opensDepartures, opens);
}

// ---- the healers -----------------------------------------------------------------------------

TEST(Healer, PrayerRestoresEverythingOncePerLevel)
{
    // Both healers give the same restore and sound and differ only in portrait and text.
    struct Row { TownCode town; const char* portrait; const char* text; };
    const Row rows[] = {
        {SH, "cleric", "A Cleric welcomes you then reads passages from a scroll...\r\nYou feel Refreshed and Your Spirit Revitalized."},
        {EC, "aamadar", "You Pray for awhile.... Afterwards Preacher talks to you for awhile until your strength and will "
                        "are replenished. Be Well and Safe, Friend."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(townName(r.town));
        Character pc = character(0, 0, 0);
        // Ability starts below zero and mana at zero to show that each pool is set to its maximum,
        // not raised by an amount.
        pc.php = 3, pc.pmaxhp = 16, pc.pmp = 0, pc.pmaxmp = 12, pc.pabi = -2, pc.pmaxabi = 30;
        const ServiceVisit v = prayAtHealer(r.town, pc);
        expectVisit(v, r.portrait, r.text, {"\\sound\\heal.wav"}, true);
        EXPECT_EQ(pc.prayed, kTrue);
        EXPECT_EQ(pc.php, 16);
        EXPECT_EQ(pc.pmp, 12);
        EXPECT_EQ(pc.pabi, 30);
    }
}

TEST(Healer, ASecondPrayerIsRefusedAndChangesNothing)
{
    struct Row { TownCode town; const char* portrait; const char* text; };
    const Row rows[] = {
        {SH, "cleric", "You've already Prayed, and there is nothing more we can do."},
        {EC, "aamadar", "You've Already Prayed."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(townName(r.town));
        Character pc = character(0, 0, 0);
        pc.prayed = kTrue;
        pc.php = 3, pc.pmaxhp = 16, pc.pmp = 1, pc.pmaxmp = 12, pc.pabi = 2, pc.pmaxabi = 30;
        // A full copy is kept so that Character's operator== checks that no field at all changed,
        // the prayer flag included.
        const Character before = pc;
        const ServiceVisit v = prayAtHealer(r.town, pc);
        // A refused prayer plays no sound and does not open the departures.
        expectVisit(v, r.portrait, r.text, {}, false);
        EXPECT_EQ(pc, before);
    }
}

// With nothing to restore, the prayer still sets the flag and plays the sound.
TEST(Healer, PrayingWithFullValuesStillCountsAsThePrayerOfTheLevel)
{
    Character pc = character(0, 0, 0);
    pc.php = pc.pmaxhp = 16;
    pc.pmp = pc.pmaxmp = 0;
    pc.pabi = pc.pmaxabi = 30;
    const ServiceVisit first = prayAtHealer(SH, pc);
    EXPECT_EQ(pc.prayed, kTrue);
    EXPECT_EQ(waves(first), Waves{"\\sound\\heal.wav"});
    // the other town's healer knows it too: the prayer belongs to the level, not to the church
    EXPECT_FALSE(prayAtHealer(EC, pc).opensDepartures);
}

// ---- rumours and quest givers ----------------------------------------------------------------

TEST(Rumours, TheLastLineThatFitsIsHeard)
{
    // The rumour texts must come back character for character, line breaks included.
    const char* phat = "I hear there is Phat Loot in the bottom of the Abandoned Mines.";
    const char* abomination = "There are Tales of an Abomination Roaming in the woods near Eclipse!";
    const char* caves = "There is Something Evil Lurking in the Bottom of the Abandon Caves!";
    const char* reaver = "There is a Blood Reaver Roaming in the woods near Eclipse!";
    const char* goblins = "Goblins and some other Strange Creatures have taken over the Caves outside of town. \r\n"
                          "If we don't do something soon they'll take over Eclipse!";
    struct Row { TownCode town; int s1, s2, s3; const char* portrait; const char* text; };
    // In these rows, Safe Haven gives the loot rumour at the start and the Abomination at 3/1/0
    // and 9/3/2. Once s3 reaches 3, at 3/0/3 and 0/0/4, it gives the caves. Eclipse gives the
    // Blood Reaver up to s1 4, even with s3 at 4, and the goblins from s1 5.
    const Row rows[] = {
        {SH, 0, 0, 0, "crys", phat},       {SH, 2, 0, 2, "crys", phat},        {SH, 3, 1, 0, "crys", abomination},
        {SH, 9, 3, 2, "crys", abomination}, {SH, 3, 0, 3, "crys", caves},      {SH, 0, 0, 4, "crys", caves},
        {EC, 0, 0, 0, "laksmi", reaver},   {EC, 4, 2, 4, "laksmi", reaver},   {EC, 5, 2, 0, "laksmi", goblins},
        {EC, 9, 3, 4, "laksmi", goblins},
    };
    for (const Row& r : rows) {
        // The trace names town and counters so a failing row can be found among the others.
        SCOPED_TRACE(townName(r.town) + " at " + std::to_string(r.s1) + "/" + std::to_string(r.s2) + "/" + std::to_string(r.s3));
        const Character pc = character(r.s1, r.s2, r.s3);
        const ServiceVisit v = hearRumours(r.town, pc);
        expectVisit(v, r.portrait, r.text, {}, true);
    }
}

TEST(QuestGiver, ReportsTheStoryAndChangesNothing)
{
    const char* noQuest = "Gaelfinn Salutes You, but sadly, you have no Quest at this Time.";
    const char* elemental = "Gaelfinn Salutes You, I hear Maxi wants you to defeat the Earth Elemental in the Abandon Caves.";
    const char* stronghold = "Hail Ada!\r\nThere is Big Trouble in the Goblin Caves and You need to round up Zisik, Maxi and "
                             "as many others as you can, to Join Galane, Bamor, and Kelorf at the Goblin Stronghold!";
    const char* sadly = "Brellan looks at you sadly... \r\nYou have no Quest in Eclipse.";
    const char* kelorf = "Hail Ada!\r\nKelorf went to hunt a Blood Reaver in the Whispering Woods and hasn't returned.";
    struct Row { TownCode town; int s1, s2, s3; const char* portrait; const char* text; };
    // Among these rows, Safe Haven mentions the Earth Elemental only at s1 2 and calls to the
    // stronghold at s3 4, while s3 at 3 gives no quest. Eclipse shows Kelorf's hunt for s1 4 to 6
    // with s2 2, and s3 4 brings the stronghold even at s1 2.
    const Row rows[] = {
        {SH, 0, 0, 0, "gael", noQuest},     {SH, 1, 0, 0, "gael", noQuest},     {SH, 2, 0, 0, "gael", elemental},
        {SH, 3, 1, 0, "gael", noQuest},     {SH, 2, 0, 4, "gael", stronghold},  {SH, 9, 3, 4, "gael", stronghold},
        {SH, 9, 3, 3, "gael", noQuest},     {EC, 0, 0, 0, "brellan", sadly},    {EC, 4, 2, 0, "brellan", kelorf},
        {EC, 6, 2, 1, "brellan", kelorf},   {EC, 7, 3, 0, "brellan", sadly},    {EC, 4, 2, 4, "brellan", stronghold},
        {EC, 9, 3, 4, "brellan", stronghold}, {EC, 2, 1, 4, "brellan", stronghold},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(townName(r.town) + " at " + std::to_string(r.s1) + "/" + std::to_string(r.s2) + "/" + std::to_string(r.s3));
        const Character pc = character(r.s1, r.s2, r.s3);
        const Character before = pc;
        const ServiceVisit v = visitQuestGiver(r.town, pc);
        expectVisit(v, r.portrait, r.text, {}, true);
        // The quest giver only reports: the counters and every other field come back unchanged.
        EXPECT_EQ(pc, before);
    }
}

TEST(QuestGiver, TheNameIsTheCharactersOwn)
{
    // s2 at 2 with s1 at 0 still picks Kelorf's line, and the name is put in unchanged, ampersand
    // and spaces included.
    Character pc = character(0, 2, 0);
    pc.pname = QStringLiteral("Sir & Lady");
    EXPECT_EQ(str(visitQuestGiver(EC, pc).text),
              "Hail Sir & Lady!\r\nKelorf went to hunt a Blood Reaver in the Whispering Woods and hasn't returned.");
}

// ---- the guild halls -------------------------------------------------------------------------

const char* const kSafeHavenDefault =
    "Psssst...   \r\n Do You Know when the next Guild Meeting is? We haven't had one in Ages!";
// Eclipse's default differs from Safe Haven's only in the spaces around the line break, so both
// strings are kept.
const char* const kEclipseDefault = "Psssst...    \r\nDo You Know when the next Guild Meeting is? We haven't had one in Ages!";
// Ada in these texts is the name character() gives.
const char* const kMaxiTask =
    "I see you have Zisikpus' Special Potion Bag Ada.\r\n (Maxi gets a twinkle in his eye) \r\nThere is probably an Earth "
    "Elemental a bit further into the Mines... If you can defeat it and get back alive I'll give you a Pair of "
    "Journeyman's Boots. \r\nhehehe";
const char* const kMaxiWaiting = "You haven't defeated the Earth Elemental in the Mines Yet?...  Maybe I was wrong about "
                                 "You. Return when the Elemental has been defeated.";
const char* const kMaxiBoots = "Excellent Job, Ada! I See You've found my Journeyman's boots on Zisik... Keep Em! "
                               "Heheh... and If Zisik gives you any trouble give me a tell and I'll fix the runt!";
const char* const kGalaneKelorf = "Galane looks at you with kind but concerned expression.... \r\nKelorf went into "
                                  "Whispering Woods to Hunt down a Blood Reaver and hasn't come back. \r\nI need you to go "
                                  "find him.";
const char* const kGalaneRing = "I should have known Kelorf would be okay out there, but that Blood Reaver is a Nasty "
                                "Skele-Dragon.\r\nHere Take this Ring of Regeneration... it'll help a bit when you've run "
                                "out of Potions.";
const char* const kGalaneHelp = "That Blood Reaver is a Nasty Unique Skele-Dragon an I know Kelorf is okay out there, but "
                                "something Really needs to be done about it.\r\nI've got faith in you, Ada.\r\nWhy don't "
                                "you go Help Kelorf Kill it.";
const char* const kGalaneAmulet = "Excellent Job Ada!\r\nThe Woods Should be alot Safer with that Blood Reaver taken out of "
                                  "the Picture.\r\nWith my Ring of Regeneration, and Kelorf's Amulet equipped you should "
                                  "be feeling up for any challenge!";
const char* const kGalaneCaves = "That's a very disturbing report from the caves, Ada.\r\nKelorf and I will head down there "
                                 "now to help Bamor, you Must return to Safe Haven and get Zisikpus, Maxi, and any others "
                                 "you can gather up.";

TEST(GuildHall, EveryRowOfBothHalls)
{
    // One visit: the counters and attributes expected afterwards, and whether the level-up sound
    // plays. Every other field must be unchanged, and every visit opens the departures.
    struct Row {
        TownCode town;
        int s1, s2, s3;
        const char* portrait;
        const char* text;
        int s1After, s2After, s3After;
        int speedGain, strGain, conGain; // Maxi's boots; Galane's reward for a Warrior
        bool levelUpSound;
    };
    // Traced: Maxi at s1 1 gives his task and moves s1 to 2, and at 2 only waits. At 3 with s2 1
    // he hands over the boots (s1 4, speed 7 + 5 = 12, level-up sound). Galane at s1 4 moves s2
    // from 1 to 2, at 5 gives the ring (s1 6), and at 7 gives the amulet (s1 8, Warrior strength
    // +3, constitution +6). At 9/3/3 she takes the caves report and s3 becomes 4.
    const Row rows[] = {
        // Safe Haven: Maxi's Earth Elemental task and his boots
        {SH, 0, 0, 0, "noele", kSafeHavenDefault, 0, 0, 0, 0, 0, 0, false},
        {SH, 1, 0, 0, "maxi", kMaxiTask, 2, 0, 0, 0, 0, 0, false},
        {SH, 2, 0, 0, "maxi", kMaxiWaiting, 2, 0, 0, 0, 0, 0, false},
        {SH, 3, 1, 0, "maxi", kMaxiBoots, 4, 1, 0, 5, 0, 0, true},
        {SH, 4, 1, 0, "noele", kSafeHavenDefault, 4, 1, 0, 0, 0, 0, false},
        {SH, 5, 2, 3, "noele", kSafeHavenDefault, 5, 2, 3, 0, 0, 0, false},
        {SH, 9, 3, 3, "noele", kSafeHavenDefault, 9, 3, 3, 0, 0, 0, false},
        // Eclipse: Galane sends the character after Kelorf, rewards the note and the kill, hears Bamor
        {EC, 0, 0, 0, "noele", kEclipseDefault, 0, 0, 0, 0, 0, 0, false},
        {EC, 3, 1, 0, "noele", kEclipseDefault, 3, 1, 0, 0, 0, 0, false},
        {EC, 4, 1, 0, "Galane", kGalaneKelorf, 4, 2, 0, 0, 0, 0, false},
        {EC, 4, 2, 0, "Galane", kGalaneKelorf, 4, 2, 0, 0, 0, 0, false},
        {EC, 5, 2, 0, "Galane", kGalaneRing, 6, 2, 0, 0, 0, 0, true},
        {EC, 6, 2, 0, "Galane", kGalaneHelp, 6, 2, 0, 0, 0, 0, false},
        {EC, 7, 3, 0, "Galane", kGalaneAmulet, 8, 3, 0, 0, 3, 6, true},
        {EC, 8, 3, 2, "noele", kEclipseDefault, 8, 3, 2, 0, 0, 0, false},
        {EC, 9, 3, 3, "Galane", kGalaneCaves, 9, 3, 4, 0, 0, 0, false},
        {EC, 9, 3, 4, "noele", kEclipseDefault, 9, 3, 4, 0, 0, 0, false},
        // the two steps of Eclipse's hall stand apart: Kelorf's errand, then the caves report over it
        {EC, 4, 1, 3, "Galane", kGalaneCaves, 4, 2, 4, 0, 0, 0, false},
        // while Galane has her own business with the character the caves report waits
        {EC, 5, 2, 3, "Galane", kGalaneRing, 6, 2, 3, 0, 0, 0, true},
        {EC, 6, 2, 3, "Galane", kGalaneHelp, 6, 2, 3, 0, 0, 0, false},
        {EC, 7, 3, 3, "Galane", kGalaneAmulet, 8, 3, 3, 0, 3, 6, true},
    };
    // Each row starts from a fresh character, so rows do not build on one another.
    for (const Row& r : rows) {
        SCOPED_TRACE(townName(r.town) + " at " + std::to_string(r.s1) + "/" + std::to_string(r.s2) + "/" + std::to_string(r.s3));
        Character pc = character(r.s1, r.s2, r.s3);
        Character want = pc;
        const ServiceVisit v = visitGuildHall(r.town, pc);
        expectVisit(v, r.portrait, r.text, r.levelUpSound ? Waves{kLevelUp} : Waves{}, true);
        want.special[0] = r.s1After;
        want.special[1] = r.s2After;
        want.special[2] = r.s3After;
        // Gains are added in 16 bits as the character stores them, then the whole character is
        // compared.
        want.pspeed = i16(want.pspeed + r.speedGain);
        want.pstr = i16(want.pstr + r.strGain);
        want.pcon = i16(want.pcon + r.conGain);
        EXPECT_EQ(pc, want);
    }
}

TEST(GuildHall, MaxisBootsAreGivenOnce)
{
    // After the boots s1 is 4, which Maxi has no line for, so a second visit gets the default text
    // and no second +5.
    Character pc = character(3, 1, 0);
    visitGuildHall(TownCode::SafeHaven, pc);
    EXPECT_EQ(pc.pspeed, 12);
    const ServiceVisit again = visitGuildHall(TownCode::SafeHaven, pc);
    EXPECT_EQ(str(again.text), kSafeHavenDefault);
    EXPECT_EQ(pc.pspeed, 12);
    EXPECT_EQ(pc.special[0].value(), 4);
}

TEST(GuildHall, GalanesRewardByClass)
{
    // Galane's amulet raises the class's main attribute by 3 and constitution by 6, except that
    // the Ranger's constitution rises by 3. An unknown class gets nothing, but s1 still moves from
    // 7 to 8.
    struct Row { int pclass; int str, wis, agi, dex, con; };
    const Row rows[] = {
        {1, 3, 0, 0, 0, 6}, // Warrior
        {2, 0, 3, 0, 0, 6}, // Wizard
        {3, 0, 0, 3, 0, 3}, // Ranger: constitution 3, not 6
        {4, 0, 0, 0, 3, 6}, // Rogue
        {0, 0, 0, 0, 0, 0}, // no class: nothing raised, the story goes on all the same
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("class " + std::to_string(r.pclass));
        Character pc = character(7, 3, 0, r.pclass);
        // Pools and ratings are given values so that the whole-character comparison proves the
        // visit leaves them as they were.
        pc.pmaxhp = 16, pc.php = 10, pc.patk = 16, pc.pdef = 24;
        Character want = pc;
        want.pstr = i16(want.pstr + r.str);
        want.pwis = i16(want.pwis + r.wis);
        want.pagi = i16(want.pagi + r.agi);
        want.pdex = i16(want.pdex + r.dex);
        want.pcon = i16(want.pcon + r.con);
        // special[0] is the only counter the reward moves.
        want.special[0] = 8;
        visitGuildHall(TownCode::Eclipse, pc);
        EXPECT_EQ(pc, want); // plain additions: the pools and ratings wait for the character view
    }
}

TEST(GuildHall, CountersThatWereNeverSetCountAsNothing)
{
    // A default Character has its counters unset. The visits read them as 0 and, giving no reward,
    // leave them unset.
    Character pc;
    pc.pname = QStringLiteral("Ada");
    EXPECT_EQ(str(visitGuildHall(TownCode::SafeHaven, pc).text), kSafeHavenDefault);
    EXPECT_EQ(str(visitGuildHall(TownCode::Eclipse, pc).text), kEclipseDefault);
    EXPECT_FALSE(pc.special[0].set);
    // Unset counters also give Safe Haven's first rumour, as 0/0/0 does above.
    EXPECT_EQ(str(hearRumours(TownCode::SafeHaven, pc).text), "I hear there is Phat Loot in the bottom of the Abandoned Mines.");
}

TEST(GuildHall, AttributesWrapAt16Bits)
{
    Character pc = character(7, 3, 0, 1);
    pc.pstr = 32766;
    visitGuildHall(TownCode::Eclipse, pc);
    // 32766 + 3 = 32769 does not fit 16 bits and comes back as -32767.
    EXPECT_EQ(pc.pstr, -32767);
}

// ---- the libraries ---------------------------------------------------------------------------

TEST(Library, FourTomesWhateverTheCharacter)
{
    const char* const opening = "The Tome Keeper hands you a scroll.\r\n";
    // Each tome title ends with a space before its line break, which the exact comparison
    // requires.
    const char* const tomes[4] = {
        "Potions and Notions: \r\nThe Various Potions you may find and buy will keep you alive and help you defeat your "
        "enemy.\r\nRed Potions Restore your Health, Blue Potions restore Mana for Spells Casting, Green Potions restore "
        "Ability, and Black Potions make your Enemy Run in Fear.",
        "Stayin' Alive: \r\nThe Key to Staying Alive (Except for Warriors) is to maintain a safe distance from your Enemy "
        "and use your Ranged Attack. 40 yards or more is considered a safe distance. Once you know the Base Stats of an "
        "Enemy (at 60 yards) you can then make a decision to use a SPECIAL Ability or Spell.",
        "Special Items: \r\nThere are Several Special Items You will be Given or Win after Special Events and/or Fights. "
        "A Potion Bag: Increases the Number of Potions You can Carry, Journeyman's Boots: Increases Travel Speed, Ring of "
        "Regeneration: Increases Regeneration Rate, Ring of Return: Teleport to Last City, and Others.",
        "The Warriors Gauntlet: \r\nWarriors can easily wade through lesser enemies like water, advancing then smiting "
        "his enemy. But as he grows stronger he relies heavily upon his Armor and Bezerk Ability being careful not to "
        "waste Ability Points on lesser enemies. Carry Lots of Red and Green Potions.",
    };
    // roll picks the tome directly, 1 to 4 giving the first to fourth, with the same scroll
    // opening before each.
    for (TownCode town : {SH, EC}) {
        for (int roll = 1; roll <= 4; ++roll) {
            SCOPED_TRACE(townName(town) + " roll " + std::to_string(roll));
            // Eclipse's library lets the character go; Safe Haven's leaves the gates as they were
            expectVisit(readAtLibrary(town, roll), "nommad", std::string(opening) + tomes[roll - 1], {}, town == EC);
        }
    }
}

} // namespace
} // namespace dusk
