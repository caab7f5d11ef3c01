/*
 * Turns a visit to a town service into a ServiceVisit: the portrait, the text, the sounds to play
 * and whether the departures open. The rumours and the quest givers read the story counters
 * through two tables that lastLineThatHolds scans. The guild halls read the same counters and move
 * them on, paying rewards into the Character as they go. So a guild hall visit can change what a
 * later rumour or quest visit says. The healer refills the pools behind the prayed flag, and the
 * library picks a tome by a roll the caller makes.
 */
#include "dialogue.h"
#include "numeric.h"

namespace dusk {

namespace {

// The line break put between the parts of every text built here.
const QString kBreak = QStringLiteral("\r\n");
// Played each time a guild hall step pays a reward.
const QString kLevelUp = QStringLiteral("\\sound\\levelup.wav");

// special1 to special3 read the first three story counters, named as the save names its slots
// (special1 to special8).
int special1(const Character& pc) { return pc.special[0].value(); }
int special2(const Character& pc) { return pc.special[1].value(); }
int special3(const Character& pc) { return pc.special[2].value(); }

// Opens the quest texts that address the character by name, followed by a line break.
QString hail(const Character& pc) { return QStringLiteral("Hail ") + pc.pname + QStringLiteral("!") + kBreak; }

// Shared by both quest givers once special3 reaches 4.
QString stronghold()
{
    return QStringLiteral("There is Big Trouble in the Goblin Caves and You need to round up Zisik, Maxi and as many "
                          "others as you can, to Join Galane, Bamor, and Kelorf at the Goblin Stronghold!");
}

// A line of the rumours or of a quest giver: said when its condition holds. Rows are read in
// order and a later one that holds replaces what an earlier one said.
struct Line {
    TownCode town;
    // The condition for the row; a row applies only when it returns true for the character.
    bool (*when)(const Character&);
    const char* portrait; // nullptr keeps the portrait of the first row
    // Builds the text when the row applies; it takes the character so it can put in the name.
    QString (*text)(const Character&);
};

// The first row of each town uses this, so that town always gets a portrait and some text.
bool always(const Character&) { return true; }

// Example: in Safe Haven with special1 = 3 and special3 = 3, all three Safe Haven rows hold. The
// portrait stays "crys", because the later rows carry nullptr. The text is the third row's, about
// the Abandon Caves.
const Line kRumours[] = {
    {TownCode::SafeHaven, always, "crys",
     [](const Character&) { return QStringLiteral("I hear there is Phat Loot in the bottom of the Abandoned Mines."); }},
    {TownCode::SafeHaven, [](const Character& pc) { return special1(pc) > 2; }, nullptr,
     [](const Character&) { return QStringLiteral("There are Tales of an Abomination Roaming in the woods near Eclipse!"); }},
    {TownCode::SafeHaven, [](const Character& pc) { return special3(pc) > 2; }, nullptr,
     [](const Character&) { return QStringLiteral("There is Something Evil Lurking in the Bottom of the Abandon Caves!"); }},
    {TownCode::Eclipse, always, "laksmi",
     [](const Character&) { return QStringLiteral("There is a Blood Reaver Roaming in the woods near Eclipse!"); }},
    {TownCode::Eclipse, [](const Character& pc) { return special1(pc) > 4; }, nullptr,
     [](const Character&) {
         return QStringLiteral("Goblins and some other Strange Creatures have taken over the Caves outside of town. ") +
                kBreak + QStringLiteral("If we don't do something soon they'll take over Eclipse!");
     }},
};

// Every quest row names its portrait, so only the text decides which row wins. For example, in
// Safe Haven with special1 = 2 and special3 = 4, the stronghold call replaces Maxi's message
// because its row comes later.
const Line kQuests[] = {
    {TownCode::SafeHaven, always, "gael",
     [](const Character&) { return QStringLiteral("Gaelfinn Salutes You, but sadly, you have no Quest at this Time."); }},
    {TownCode::SafeHaven, [](const Character& pc) { return special1(pc) == 2; }, "gael",
     [](const Character&) {
         return QStringLiteral("Gaelfinn Salutes You, I hear Maxi wants you to defeat the Earth Elemental in the Abandon Caves.");
     }},
    {TownCode::SafeHaven, [](const Character& pc) { return special3(pc) == 4; }, "gael",
     [](const Character& pc) { return hail(pc) + stronghold(); }},
    {TownCode::Eclipse, always, "brellan",
     [](const Character&) {
         return QStringLiteral("Brellan looks at you sadly... ") + kBreak + QStringLiteral("You have no Quest in Eclipse.");
     }},
    {TownCode::Eclipse, [](const Character& pc) { return special2(pc) == 2; }, "brellan",
     [](const Character& pc) {
         return hail(pc) + QStringLiteral("Kelorf went to hunt a Blood Reaver in the Whispering Woods and hasn't returned.");
     }},
    {TownCode::Eclipse, [](const Character& pc) { return special3(pc) == 4; }, "brellan",
     [](const Character& pc) { return hail(pc) + stronghold(); }},
};

// Scans every row of the table. For a town with no rows, portrait and text stay empty, but the
// departures still open.
template <size_t N>
ServiceVisit lastLineThatHolds(const Line (&lines)[N], TownCode town, const Character& pc)
{
    ServiceVisit visit;
    for (const Line& line : lines) {
        // Skips the rows of other towns and the rows whose condition fails.
        if (line.town != town || !line.when(pc)) continue;
        // A nullptr portrait leaves the one an earlier row set.
        if (line.portrait) visit.portrait = QString::fromLatin1(line.portrait);
        visit.text = line.text(pc);
    }
    // Rumours and quest givers always open the departures, whatever row was chosen.
    visit.opensDepartures = true;
    return visit;
}

// Galane's reward for the Blood Reaver: three points of the class's own attribute and more health
// (the Ranger's constitution gains 3, the other classes' 6).
void attributeReward(Character& pc)
{
    // A class code outside the four cases falls to the default and gets no reward.
    switch (pc.pclass) {
    case ClassCode::Warrior: pc.pstr = wrap16(pc.pstr + 3); pc.pcon = wrap16(pc.pcon + 6); break;
    case ClassCode::Wizard: pc.pwis = wrap16(pc.pwis + 3); pc.pcon = wrap16(pc.pcon + 6); break;
    case ClassCode::Ranger: pc.pagi = wrap16(pc.pagi + 3); pc.pcon = wrap16(pc.pcon + 3); break;
    case ClassCode::Rogue: pc.pdex = wrap16(pc.pdex + 3); pc.pcon = wrap16(pc.pcon + 6); break;
    default: break;
    }
}

// Noele's whisper is the default. special1 values 1 to 3 replace it, and any other value keeps it.
void safeHavenHall(Character& pc, ServiceVisit& visit)
{
    visit.portrait = QStringLiteral("noele");
    visit.text = QStringLiteral("Psssst...   ") + kBreak +
                 QStringLiteral(" Do You Know when the next Guild Meeting is? We haven't had one in Ages!");
    switch (special1(pc)) {
    case 1: // Zisik's potion bag: Maxi sends the character after the Earth Elemental
        visit.portrait = QStringLiteral("maxi");
        visit.text = QStringLiteral("I see you have Zisikpus' Special Potion Bag ") + pc.pname + QStringLiteral(".") + kBreak +
                     QStringLiteral(" (Maxi gets a twinkle in his eye) ") + kBreak +
                     QStringLiteral("There is probably an Earth Elemental a bit further into the Mines... If you can "
                                    "defeat it and get back alive I'll give you a Pair of Journeyman's Boots. ") +
                     kBreak + QStringLiteral("hehehe");
        // Moving to 2 makes Gaelfinn's special1 == 2 row hold, and the next visit takes case 2,
        // which changes nothing.
        pc.special[0] = 2;
        break;
    case 2:
        visit.portrait = QStringLiteral("maxi");
        visit.text = QStringLiteral("You haven't defeated the Earth Elemental in the Mines Yet?...  Maybe I was wrong "
                                    "about You. Return when the Elemental has been defeated.");
        break;
    case 3: // the Elemental is slain: the boots are the character's, and the walk is faster
        visit.portrait = QStringLiteral("maxi");
        visit.text = QStringLiteral("Excellent Job, ") + pc.pname +
                     QStringLiteral("! I See You've found my Journeyman's boots on Zisik... Keep Em! Heheh... and If "
                                    "Zisik gives you any trouble give me a tell and I'll fix the runt!");
        // The boots' speed bonus is applied only here. Moving special1 to 4 below takes this case
        // out of reach, so the bonus comes once.
        pc.pspeed = wrap16(pc.pspeed + 5);
        pc.special[0] = 4;
        visit.waves << kLevelUp;
        break;
    default: break;
    }
}

// Two independent steps. The first can move special2, and the else-if chain that follows can then
// replace its text and portrait in the same visit. Example: with special1 = 4 and special3 = 3,
// special2 becomes 2 and special3 becomes 4. The character sees Galane's caves report, not the
// Kelorf request.
void eclipseHall(Character& pc, ServiceVisit& visit)
{
    visit.portrait = QStringLiteral("noele");
    visit.text = QStringLiteral("Psssst...    ") + kBreak +
                 QStringLiteral("Do You Know when the next Guild Meeting is? We haven't had one in Ages!");
    // Galane sends the character after Kelorf; this step stands on its own, the next one may
    // still say something else.
    if (special1(pc) == 4) {
        visit.text = QStringLiteral("Galane looks at you with kind but concerned expression.... ") + kBreak +
                     QStringLiteral("Kelorf went into Whispering Woods to Hunt down a Blood Reaver and hasn't come back. ") +
                     kBreak + QStringLiteral("I need you to go find him.");
        visit.portrait = QStringLiteral("Galane");
        // This makes Brellan's special2 == 2 row hold. special1 stays 4, so this step repeats on
        // every visit until special1 moves.
        pc.special[1] = 2;
    }
    // Only one branch of this chain runs per visit. The special3 == 3 report is reached only when
    // special1 is not 5, 6 or 7.
    if (special1(pc) == 5) { // Kelorf's note: the Ring of Regeneration
        visit.portrait = QStringLiteral("Galane");
        visit.text = QStringLiteral("I should have known Kelorf would be okay out there, but that Blood Reaver is a Nasty "
                                    "Skele-Dragon.") +
                     kBreak +
                     QStringLiteral("Here Take this Ring of Regeneration... it'll help a bit when you've run out of Potions.");
        visit.waves << kLevelUp;
        // Moving to 6 gives the ring once; later visits take the special1 == 6 branch, which
        // changes nothing.
        pc.special[0] = 6;
    } else if (special1(pc) == 6) {
        visit.portrait = QStringLiteral("Galane");
        visit.text = QStringLiteral("That Blood Reaver is a Nasty Unique Skele-Dragon an I know Kelorf is okay out there, "
                                    "but something Really needs to be done about it.") +
                     kBreak + QStringLiteral("I've got faith in you, ") + pc.pname + QStringLiteral(".") + kBreak +
                     QStringLiteral("Why don't you go Help Kelorf Kill it.");
    } else if (special1(pc) == 7) { // the Blood Reaver is dead: Kelorf's amulet does its work
        visit.portrait = QStringLiteral("Galane");
        visit.text = QStringLiteral("Excellent Job ") + pc.pname + QStringLiteral("!") + kBreak +
                     QStringLiteral("The Woods Should be alot Safer with that Blood Reaver taken out of the Picture.") +
                     kBreak +
                     QStringLiteral("With my Ring of Regeneration, and Kelorf's Amulet equipped you should be feeling "
                                    "up for any challenge!");
        visit.waves << kLevelUp;
        // Runs once, because special1 moves to 8 right after and no branch matches 8.
        attributeReward(pc);
        pc.special[0] = 8;
    } else if (special3(pc) == 3) { // Bamor's report from the caves
        visit.portrait = QStringLiteral("Galane");
        visit.text = QStringLiteral("That's a very disturbing report from the caves, ") + pc.pname + QStringLiteral(".") +
                     kBreak +
                     QStringLiteral("Kelorf and I will head down there now to help Bamor, you Must return to Safe Haven "
                                    "and get Zisikpus, Maxi, and any others you can gather up.");
        // This makes the stronghold rows hold for both Gaelfinn and Brellan.
        pc.special[2] = 4;
    }
}

} // namespace

// Any town other than Safe Haven gets the Eclipse portrait and texts. A refusal returns with
// opensDepartures still false.
ServiceVisit prayAtHealer(TownCode town, Character& pc)
{
    const bool safeHaven = town == TownCode::SafeHaven;
    ServiceVisit visit;
    visit.portrait = safeHaven ? QStringLiteral("cleric") : QStringLiteral("aamadar");
    // Only the exact value kTrue blocks. Any other value counts as not having prayed.
    if (pc.prayed == kTrue) { // the healer works once per level
        visit.text = safeHaven ? QStringLiteral("You've already Prayed, and there is nothing more we can do.")
                               : QStringLiteral("You've Already Prayed.");
        return visit;
    }
    pc.prayed = kTrue;
    // Each pool is set to its maximum, not raised by an amount.
    pc.php = pc.pmaxhp;
    pc.pmp = pc.pmaxmp;
    pc.pabi = pc.pmaxabi;
    visit.waves << QStringLiteral("\\sound\\heal.wav");
    visit.text = safeHaven ? QStringLiteral("A Cleric welcomes you then reads passages from a scroll...") + kBreak +
                                 QStringLiteral("You feel Refreshed and Your Spirit Revitalized.")
                           : QStringLiteral("You Pray for awhile.... Afterwards Preacher talks to you for awhile until "
                                            "your strength and will are replenished. Be Well and Safe, Friend.");
    visit.opensDepartures = true;
    return visit;
}

// Takes the character as const, so rumours never move the story.
ServiceVisit hearRumours(TownCode town, const Character& pc) { return lastLineThatHolds(kRumours, town, pc); }

// Like hearRumours, a quest giver only reads the counters.
ServiceVisit visitQuestGiver(TownCode town, const Character& pc) { return lastLineThatHolds(kQuests, town, pc); }

ServiceVisit visitGuildHall(TownCode town, Character& pc)
{
    ServiceVisit visit;
    // Any town that is not Safe Haven gets Eclipse's guild hall.
    if (town == TownCode::SafeHaven) safeHavenHall(pc, visit);
    else eclipseHall(pc, visit);
    // Set after the hall, so every guild hall visit opens the departures, even when nothing
    // changed.
    visit.opensDepartures = true;
    return visit;
}

ServiceVisit readAtLibrary(TownCode town, int roll)
{
    static const char* const kTomes[4][2] = {
        {"Potions and Notions: ",
         "The Various Potions you may find and buy will keep you alive and help you defeat your enemy.\r\n"
         "Red Potions Restore your Health, Blue Potions restore Mana for Spells Casting, Green Potions restore "
         "Ability, and Black Potions make your Enemy Run in Fear."},
        {"Stayin' Alive: ",
         "The Key to Staying Alive (Except for Warriors) is to maintain a safe distance from your Enemy and use your "
         "Ranged Attack. 40 yards or more is considered a safe distance. Once you know the Base Stats of an Enemy (at "
         "60 yards) you can then make a decision to use a SPECIAL Ability or Spell."},
        {"Special Items: ",
         "There are Several Special Items You will be Given or Win after Special Events and/or Fights. A Potion Bag: "
         "Increases the Number of Potions You can Carry, Journeyman's Boots: Increases Travel Speed, Ring of "
         "Regeneration: Increases Regeneration Rate, Ring of Return: Teleport to Last City, and Others."},
        {"The Warriors Gauntlet: ",
         "Warriors can easily wade through lesser enemies like water, advancing then smiting his enemy. But as he "
         "grows stronger he relies heavily upon his Armor and Bezerk Ability being careful not to waste Ability Points "
         "on lesser enemies. Carry Lots of Red and Green Potions."},
    };
    ServiceVisit visit;
    visit.portrait = QStringLiteral("nommad");
    // A roll outside 1 to 4 leaves the text empty but keeps the portrait.
    if (roll >= 1 && roll <= 4) {
        // Roll 3 picks kTomes[2], "Special Items: ", because rows count from 0 and rolls from 1.
        const auto& tome = kTomes[roll - 1];
        visit.text = QStringLiteral("The Tome Keeper hands you a scroll.") + kBreak + QString::fromLatin1(tome[0]) +
                     kBreak + QString::fromLatin1(tome[1]);
    }
    // Eclipse's library lets the character go on; Safe Haven's keeps the gates as they were.
    visit.opensDepartures = town == TownCode::Eclipse;
    return visit;
}

} // namespace dusk
