#include "policy.h"
#include "core/classrules.h"
#include "game/forms.h"
#include "game/game.h"
#include "game/playeraction.h"
#include "widgets/gametimer.h"
#include "shop/catalogue.h"
#include <QAbstractButton>
#include <QRadioButton>
#include <algorithm>

namespace dusk::balance {

namespace {

constexpr int kWarrior = ClassCode::Warrior, kWizard = ClassCode::Wizard, kRanger = ClassCode::Ranger, kRogue = ClassCode::Rogue;
constexpr int kMines = RouteCode::AbandonMines, kCaves = RouteCode::GoblinCaves;

// How many Rest clicks a trip may spend on getting its breath back.
constexpr int kRestsPerTrip = 80;

bool below(int value, int max, int percent) { return value * 100 < max * percent; }

} // namespace

int storyStep(int s1, int s2, int s3)
{
    const bool steps[] = {
        s1 >= 1,             // Zisikpus's test passed
        s1 >= 2,             // Maxi sends the character after the Earth Elemental
        s1 >= 3,             // the Earth Elemental slain
        s1 >= 4,             // Maxi's boots
        s1 >= 5 || s2 >= 2,  // Galane sends the character after Kelorf
        s1 >= 5,             // Kelorf found beside the Blood Reaver
        s1 >= 6,             // Galane's Ring of Regeneration
        s1 >= 7,             // the Blood Reaver slain
        s1 >= 8,             // Galane's reward
        s3 >= 1,             // the Crazed Goblin Lord
        s3 >= 2,             // the Evil Eye
        s1 >= 9,             // Bamor behind the Monster Eye
        s3 >= 4,             // Galane hears the report from the caves: the end
    };
    return int(std::count(std::begin(steps), std::end(steps), true));
}

Policy::Policy(int pclass, QString name) : pclass_(pclass), name_(std::move(name)) { result_.pclass = pclass; }

void Policy::play(Game& game, PlayerActions& actions)
{
    game_ = &game;
    actions_ = &actions;
}

MsgAnswer Policy::messageBox(QWidget*, const QString&, const QString&, MsgButtons buttons)
{
    return buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
}

std::optional<PlayerAction> Policy::click(const char* form, const char* control) const
{
    const PlayerAction a = PlayerAction::click(QString::fromLatin1(form), QString::fromLatin1(control));
    if (!actions_->refusal(a).isEmpty()) return std::nullopt;
    return a;
}

bool Policy::levelDue() const { return game_->pc.plvl > 0 && game_->pc.pexp >= experienceThreshold(game_->pc.plvl); }

std::optional<PlayerAction> Policy::next(int tripLimit)
{
    const Character& pc = game_->pc;
    result_.level = pc.plvl;
    result_.gold = pc.pgold;
    result_.story = storyStep(pc.special[0].value(), pc.special[1].value(), pc.special[2].value());
    const QList<Screen*> open = game_->screens.openScreens();
    if (open.isEmpty() || game_->ended()) return std::nullopt;
    // the screen the player looks at: the topmost one that no modal screen blocks
    Screen* top = nullptr;
    for (Screen* s : open)
        if (!game_->screens.blockedByModal(s)) {
            top = s;
            break;
        }
    if (!top) return std::nullopt;
    const QString form = top->formName();
    if (form == forms::cselect.toString()) return onStart();
    if (form == forms::Cview.toString()) return inView();
    if (form == forms::ShopDialog.toString()) return atMerchant();
    if (form == forms::Shop.toString()) return inShop();
    if (form == forms::Area1.toString() || form == forms::Area2.toString()) return inTown(top, tripLimit);
    if (form == forms::Encounter.toString()) return onRoad(top);
    return PlayerAction::close(form); // anything else is none of the player's business
}

// A new character of the policy's class, named by the input box.
std::optional<PlayerAction> Policy::onStart()
{
    if (game_->pc.plvl > 0) {
        // back on the start screen with a character that has played: it rested at 0 hit points,
        // which ends a trip as death does
        result_.fate = Fate::Dead;
        result_.killer = QStringLiteral("exhaustion");
        result_.route = game_->travel.route;
        result_.distance = game_->travel.traveldist;
        return std::nullopt;
    }
    if (auto a = click("cselect", "Command2")) return a;
    const QString option = QStringLiteral("Option%1").arg(pclass_);
    auto* chosen = game_->screens.find(forms::cselect)->findChild<QRadioButton*>(option);
    if (chosen && !chosen->isChecked())
        if (auto a = click("cselect", option.toLatin1().constData())) return a;
    for (const char* control : {"Create", "charname", "Continue"})
        if (auto a = click("cselect", control)) return a;
    return std::nullopt;
}

// The character view: entered to raise a level, or after creating the character.
std::optional<PlayerAction> Policy::inView()
{
    if (auto a = click("Cview", "Command3")) return a; // Enter the Realm
    if (auto a = click("Cview", "Command4")) return a; // Exit View Stats
    return PlayerAction::close(forms::Cview.toString());
}

// The rank of the story opponent the character goes after next, or 0 when the next step of the
// story is taken in town.
int Policy::nextStoryRank() const
{
    const int s1 = game_->pc.special[0].value(), s3 = game_->pc.special[2].value();
    if (s1 == 0) return 15;           // Zisikpus
    if (s1 == 2) return 20;           // the Earth Elemental
    if (s1 == 4 || s1 == 6) return 30; // the Blood Reaver
    if (s1 == 8) return s3 == 0 ? 15 : s3 == 1 ? 20 : s3 == 2 ? 30 : 0; // the Goblin Caves
    return 0;
}

// A character goes after a story opponent from a third of its rank in levels; before that it
// earns its levels on the woods roads.
bool Policy::readyFor(int rank) const { return game_->pc.plvl * 3 >= rank; }

std::optional<PlayerAction> Policy::inTown(Screen* town, int tripLimit)
{
    const Character& pc = game_->pc;
    if (town != town_) { // a new visit
        town_ = town;
        hallVisits_ = 0;
        shopped_ = false;
        refused_.clear();
        if (result_.trips >= tripLimit) return std::nullopt;
    }
    const char* form = town->formName() == forms::Area1.toString() ? "Area1" : "Area2";
    if (levelDue())
        if (auto a = click(form, "pview")) return a;
    if (pc.prayed != kTrue && (pc.php < pc.pmaxhp || pc.pmp < pc.pmaxmp || pc.pabi < pc.pmaxabi))
        if (auto a = click(form, "Healer")) return a;
    if (hallVisits_ < 2) {
        ++hallVisits_;
        if (auto a = click(form, "Hall")) return a;
    }
    if (result_.story == 13) {
        result_.fate = Fate::StoryDone;
        return std::nullopt;
    }
    if (!shopped_) {
        shopped_ = true;
        if (auto a = click(form, "Shop1")) return a;
    }
    // where to: the story's next place when the character is ready for it, else the woods road
    const int s1 = pc.special[0].value();
    const bool safeHaven = game_->travel.tier != i16(TownCode::Eclipse);
    const int rank = nextStoryRank();
    const bool dungeon = safeHaven ? (s1 == 0 || s1 == 2) && readyFor(rank) : s1 == 8 && readyFor(rank);
    auto a = click(form, dungeon ? "Travel2" : "Travel");
    if (a) ++result_.trips;
    return a;
}

// The best purchase the character can afford now: equipment first, in the order its class needs
// it, then potions up to what it can carry.
std::optional<PlayerAction> Policy::bestPurchase()
{
    using namespace shop;
    Character& pc = game_->pc;
    const i16 tier = game_->travel.tier;
    struct Want {
        Category category;
        Fills fills;
        i16 Character::*value;
    };
    static const Want kArmour{Category::Armour, Fills::Armour, &Character::parmor};
    static const Want kMelee{Category::Weapons, Fills::Melee, &Character::pmelee};
    static const Want kRanged{Category::Weapons, Fills::Ranged, &Character::pranged};
    static const Want kAttackSpell{Category::Magic, Fills::AttackSpell, &Character::poffspell};
    static const Want kShieldSpell{Category::Magic, Fills::ShieldSpell, &Character::pdefspell};
    QList<Want> wants;
    if (pclass_ == kWarrior) wants = {kArmour, kMelee};
    else if (pclass_ == kWizard) wants = {kAttackSpell, kRanged, kShieldSpell, kArmour};
    else if (pclass_ == kRanger) wants = {kRanged, kArmour, kShieldSpell, kMelee};
    else wants = {kRanged, kArmour, kMelee};

    int bestSlot = 0;
    Category category = Category::Potions;
    for (const Want& want : wants) {
        i16 bestValue = pc.*want.value;
        for (int slot = 1; slot <= kSlots; ++slot) {
            if (catalogueSlot(want.category, slot).fills != want.fills) continue;
            if (usability(want.category, slot, i16(pclass_), pc.plvl) != Use::Usable) continue;
            const i16 v = stockItem(want.category, slot, tier).value;
            const long long pay = listPrice(v, pc.plvl) - 2LL * tradeInCredit(pc.*want.value, pc.plvl);
            if (v > bestValue && pay <= pc.pgold && !refused_.contains(QStringLiteral("%1.%2").arg(int(want.category)).arg(slot))) {
                bestValue = v;
                bestSlot = slot;
            }
        }
        if (bestSlot) {
            category = want.category;
            break;
        }
    }
    if (!bestSlot) {
        // red potions for everyone, then the potion of the class's own pool
        struct Potion {
            i16 Character::*count;
            i16 Character::*max;
            int single; // its slot; the 6-pack is four slots on
        };
        const Potion red{&Character::predpot, &Character::predmax, 1};
        const Potion blue{&Character::pbluepot, &Character::pbluemax, 2};
        const Potion green{&Character::pgreenpot, &Character::pgreenmax, 3};
        QList<Potion> potions = {red};
        if (pclass_ == kWizard) potions << blue;
        else potions << green;
        if (pclass_ == kRanger) potions << blue;
        for (const Potion& p : potions) {
            const int count = pc.*p.count, max = pc.*p.max;
            if (count + 6 <= max && listPrice(2, pc.plvl) <= pc.pgold) bestSlot = p.single + 4;
            else if (count + 1 <= max && listPrice(1, pc.plvl) <= pc.pgold) bestSlot = p.single;
            if (bestSlot && !refused_.contains(QStringLiteral("4.%1").arg(bestSlot))) break;
            bestSlot = 0;
        }
    }
    if (!bestSlot) return std::nullopt;
    pick_ = QStringLiteral("%1.%2").arg(int(category)).arg(bestSlot);
    if (game_->shop.shopcat != i16(category)) {
        static const char* const buttons[] = {"Command9", "Command10", "Command11", "Command12"};
        return click("Shop", buttons[int(category) - 1]);
    }
    return click("Shop", QStringLiteral("Command%1").arg(bestSlot).toLatin1().constData());
}

std::optional<PlayerAction> Policy::inShop()
{
    if (auto a = bestPurchase()) return a;
    return click("Shop", "Command13"); // Exit Shop
}

std::optional<PlayerAction> Policy::atMerchant()
{
    if (auto a = click("ShopDialog", "Sell")) return a; // the potions the class cannot use
    if (auto a = click("ShopDialog", "OKButton")) return a;
    refused_.insert(pick_);
    return click("ShopDialog", "CancelButton");
}

// Whether the character heads back to the town it came from.
bool Policy::wantsToTurnBack() const
{
    const Character& pc = game_->pc;
    const TravelState& t = game_->travel;
    // weak: low on hit points with no Red potion, or a Wizard out of mana with no Blue one
    const bool outOfMana = pclass_ == kWizard && pc.pmp < pc.poffspell + pc.plvl && pc.pbluepot <= 0;
    const bool weak = (below(pc.php, pc.pmaxhp, 30) && pc.predpot <= 0) || outOfMana;
    if (t.route == kMines || t.route == kCaves) {
        // into a dungeon for one story fight, and out again
        const int s1 = pc.special[0].value(), s3 = pc.special[2].value();
        const int goal = t.route == kMines ? (s1 == 0 ? 30 : s1 == 2 ? 50 : 0) : (s3 == 0 ? 30 : s3 == 1 ? 40 : s3 == 2 ? 50 : 0);
        const int story = s1 * 100 + pc.special[1].value() * 10 + s3;
        return weak || story != startSpecial_ || goal == 0 || t.traveldist > goal + 2;
    }
    // on a woods road the far town is as good as the near one past the druid ring
    return weak && t.traveldist < 25;
}

std::optional<PlayerAction> Policy::onRoad(Screen* road)
{
    const Character& pc = game_->pc;
    if (road != road_) { // a new trip
        road_ = road;
        rests_ = 0;
        turnedBack_ = false;
        fighting_ = false;
        startSpecial_ = pc.special[0].value() * 100 + pc.special[1].value() * 10 + pc.special[2].value();
    }
    auto* rest = road->findChild<QAbstractButton*>(QStringLiteral("Rest"));
    if (rest && rest->isVisibleTo(road) && rest->text() == QLatin1String("R.I.P.")) {
        result_.fate = Fate::Dead;
        result_.killer = game_->mon.monname;
        result_.route = game_->travel.route;
        result_.distance = game_->travel.traveldist;
        return std::nullopt;
    }
    if (game_->mon.infight == kTrue) {
        if (!fighting_) {
            fighting_ = true;
            shielded_ = false;
        }
        return inFight();
    }
    if (fighting_) { // the fight is over: won, fled or settled by the story
        fighting_ = false;
        if (game_->mon.monactive != kTrue) ++result_.fights;
    }
    if (levelDue())
        if (auto a = click("Encounter", "pview")) return a;
    if ((pc.php <= 0 || (below(pc.php, pc.pmaxhp, 50) && pc.pmaxhp - pc.php >= 4 * pc.plvl)) && pc.predpot > 0)
        if (auto a = click("Encounter", "item1")) return a;
    if (pc.php > 0 && below(pc.php, pc.pmaxhp, 35) && rests_ < kRestsPerTrip)
        if (auto a = click("Encounter", "Rest")) {
            ++rests_;
            return a;
        }
    if (turnedBack_ || wantsToTurnBack()) {
        turnedBack_ = true;
        if (auto a = click("Encounter", "moveback")) return a;
        return click("Encounter", "TurnAround");
    }
    if (auto* ahead = road->findChild<QWidget*>(QStringLiteral("moveahead")); ahead && !ahead->isVisibleTo(road))
        return click("Encounter", "TurnAround"); // facing back: turn toward the destination again
    if (!actions_->ticking()) return click("Encounter", "moveahead");
    return PlayerAction::tick(60); // the walk goes on until something stops it
}

// A fight: drink when low, flee when it goes badly, otherwise the class's way of fighting.
std::optional<PlayerAction> Policy::inFight()
{
    const Character& pc = game_->pc;
    const MonsterState& m = game_->mon;
    const FightState& f = game_->fight;
    const int d = m.mondist, lvl = pc.plvl;
    const bool strong = m.monrank >= 7; // worth an ability: the stronger random monsters and every rare one
    if (below(pc.php, pc.pmaxhp, 35) && pc.predpot > 0)
        if (auto a = click("Encounter", "item1")) return a;
    // A monster whose average answer would take a third of the character's hit points is fled
    // while it is still far enough to get away from (a Retreat beyond 110 yards escapes it), and
    // so is any monster once the character is down to a fifth of its hit points.
    const int threat = m.monatk + lvl - pc.pdef - f.shieldbonus + 6; // half the monster's average roll
    // The story opponents that spare a beaten character (Zisikpus's test, Kelorf's Blood Reaver, the
    // Monster Eye) are fought whatever the odds: a loss costs nothing there, and fleeing only puts
    // the story off.
    const int s1 = pc.special[0].value(), s2 = pc.special[1].value(), s3 = pc.special[2].value();
    const bool spares = m.bossfight == kTrue && ((s2 == 0 && s1 != 2) || s2 == 2 || s3 == 2);
    // a class that shoots keeps its distance, as the library's tome advises: 40 yards or more,
    // unless the monster is nearly dead, and never trades blows up close
    const bool shoots = (pclass_ == kWizard && (pc.poffspell > 0 || pc.pranged > 0) && pc.pmp > 0) ||
                        ((pclass_ == kRanger || pclass_ == kRogue) && pc.pranged > 0);
    // one that shoots only fears the rare monsters and the story opponents: the others it keeps off
    const bool dangerous = !spares && threat * 3 > pc.php && m.monhp > 2 * lvl + 5 && (!shoots || m.monrank >= 12);
    if ((dangerous && d >= 5) || (!spares && below(pc.php, pc.pmaxhp, 20))) {
        if (pc.pblackpot > 0 && d < 4)
            if (auto a = click("Encounter", "item4")) return a;
        if (auto a = click("Encounter", "pretreat")) return a;
    }
    const auto readyAbility = [&](bool worth) -> std::optional<PlayerAction> {
        if (worth && f.abilitybonus == 0 && pc.pabi >= 2 * lvl) return click("Encounter", "ability1");
        return std::nullopt;
    };
    if (shoots && (d == 0 || (d < 4 && m.monhp > lvl + 2))) {
        if (pclass_ == kRogue && pc.pabi > 4 * lvl)
            if (auto a = click("Encounter", "ability2")) return a; // Evade
        if (d <= 1 && pc.pblackpot > 0 && m.monrank >= 7)
            if (auto a = click("Encounter", "item4")) return a;
        if (auto a = click("Encounter", "pretreat")) return a;
    }
    switch (pclass_) {
    case kWarrior:
        if (d > 0) {
            if (auto a = click("Encounter", "padvance")) return a;
            break;
        }
        if (pc.pabi < 2 * lvl && pc.pgreenpot > 0 && m.monrank >= 12)
            if (auto a = click("Encounter", "item3")) return a;
        if (auto a = readyAbility(strong)) return a; // Bezerk
        if (auto a = click("Encounter", "pattack")) return a;
        break;
    case kWizard: {
        const int attackCost = pc.poffspell + lvl, shieldCost = pc.pdefspell + lvl;
        if (pc.pdefspell > 0 && !shielded_ && m.monrank >= 7 && pc.pmp >= shieldCost + attackCost) {
            shielded_ = true;
            if (auto a = click("Encounter", "spell2")) return a;
        }
        if (pc.poffspell > 0 && pc.pmp >= attackCost && d < 10)
            if (auto a = click("Encounter", "spell1")) return a;
        if (pc.pranged > 0 && pc.pmp > 0 && d > 0 && d < 9)
            if (auto a = click("Encounter", "rattack")) return a;
        if (pc.pbluepot > 0)
            if (auto a = click("Encounter", "item2")) return a;
        break;
    }
    case kRanger:
        if (pc.pdefspell > 0 && !shielded_ && m.monrank >= 7 && pc.pmp >= pc.pdefspell + lvl) {
            shielded_ = true;
            if (auto a = click("Encounter", "spell2")) return a;
        }
        if (d > 0 && d < 9 && pc.pranged > 0) {
            if (auto a = readyAbility(strong)) return a; // Dead Eye
            if (auto a = click("Encounter", "rattack")) return a;
        }
        break;
    case kRogue:
        if (d > 0 && d < 9 && pc.pranged > 0) {
            if (auto a = readyAbility(strong && pc.pabi >= 6 * lvl)) return a; // Poison, keeping enough to Evade
            if (auto a = click("Encounter", "rattack")) return a;
        }
        break;
    }
    // a Wizard with no spell, staff shot or Blue potion left has nothing to fight with: he backs away
    if (pclass_ == kWizard && !shoots && pc.pbluepot <= 0)
        if (auto a = click("Encounter", "pretreat")) return a;
    // one that shoots waits for a monster out of sight to come into range, or for its bow or
    // daggers to be ready again after an Evade (until the monster's next turn, only the blow of
    // the hand is offered, and a blow of the hand at a distance is answered as one up close)
    if (shoots && d > 0)
        if (auto a = click("Encounter", "pdefend")) return a;
    // up close whatever the class; from afar, closing in
    for (const char* control : {"pattack", "padvance", "pdefend", "pretreat"})
        if (auto a = click("Encounter", control)) return a;
    return std::nullopt;
}

} // namespace dusk::balance
