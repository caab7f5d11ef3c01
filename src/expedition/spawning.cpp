// What the road brings after a step: a potion lying by the way, a rare monster of the route, or a
// random one from the route's table.
#include "encounter.h"
#include "../core/expeditionrules.h"
#include "../core/numeric.h"
#include "../game/game.h"
#include "../system/random.h"

namespace dusk {

// Chooses the road's event after a step from one draw: 1 and 2 bring a rare monster, 3 to 6 one
// potion colour each, and 7 to 9 a monster from the route's table; any other result brings
// nothing. bossfight is cleared first so SpawnMonster treats what comes as a random or rare
// monster.
void Encounter::RollTravelEvent()
{
    Character& pc = game_.pc;
    game_.mon.bossfight = kFalse;
    game_.random.reseed();
    const int event = drawOneTo(game_.random.draw(), 50);
    switch (event) {
    case 1:
    case 2: RollRareMonster(); break;
    case 3: FindPotion(pc.pblackpot, ui.item4, "Black ", "You Found a Fear Potion!"); break;
    case 4: FindPotion(pc.pgreenpot, ui.item3, "Green ", "You Found an Ability Potion!"); break;
    case 5: FindPotion(pc.pbluepot, ui.item2, "Blue ", "You Found a Mana Potion!"); break;
    case 6: FindPotion(pc.predpot, ui.item1, "Red ", "You Found a Heal Potion!"); break;
    case 7:
    case 8:
    case 9: SpawnMonster(); break;
    default: break;
    }
}

// A potion by the way, taken only when the character carries none of its colour.
void Encounter::FindPotion(i16& count, QPushButton* button, const char* colour, const char* message)
{
    // A character holding any of the colour finds nothing, so a find always takes the count from 0
    // to 1 and the button reads, for example, Red 1. The walking timer stops so the message can be
    // read.
    if (count >= 1) return;
    Timer1->setEnabled(false);
    ShowMessage(QString::fromLatin1(message));
    count = wrap16(count + 1);
    button->setText(QString::fromLatin1(colour) + QString::number(count));
    game_.sound.PlayWave(QStringLiteral("\\sound\\look.wav"));
}

void Encounter::RollRareMonster()
{
    TravelState& t = game_.travel;
    MonsterState& m = game_.mon;
    // Zeroing msgticks keeps the rare monster's message up past the next refreshes.
    t.msgticks = 0;
    const int range = rareDrawRange(t.route, t.traveldist, game_.pc.special[0].value(), game_.pc.special[2].value());
    // A range of 0 from rareDrawRange means no rare monster on this stretch; a draw with no table
    // entry also ends quietly.
    if (range == 0) return;
    game_.random.reseed();
    const RareMonster* rare = rareMonster(t.route, drawOneTo(game_.random.draw(), range));
    if (!rare) return;
    // Setting storyfight before SpawnMonster makes it keep the rank and name set here instead of
    // drawing them, and start the fight at distance 9.
    m.storyfight = kTrue;
    ShowPicture(ui.monimage, QString::fromLatin1(rare->picture));
    ui.monimage->show();
    ui.montxt->clear();
    ui.msgTxt->show();
    ui.msgTxt->setText(QString::fromLatin1(rare->message));
    m.monrank = rare->rank;
    m.monname = QString::fromLatin1(rare->name);
    SpawnMonster();
    game_.sound.PlayMedia(QStringLiteral("onward.mid"), true);
}

void Encounter::SpawnMonster()
{
    Character& pc = game_.pc;
    TravelState& t = game_.travel;
    MonsterState& m = game_.mon;
    GameRandom& random = game_.random;
    m.monactive = kTrue;
    m.infight = kTrue;
    // Only random monsters get their rank, name and picture drawn here; boss and story callers set
    // rank and name before calling.
    const bool randomMonster = m.bossfight != kTrue && m.storyfight != kTrue;
    if (randomMonster) {
        game_.sound.StopMusic();
        game_.sound.PlayWaveAndWait(QStringLiteral("\\sound\\getmon.wav"));
        game_.sound.PlayMedia(QStringLiteral("defend.mid"), true);
        ui.msgTxt->clear();
        random.reseed();
        m.monrank = wrap16(drawOneTo(random.draw(), 10));
        if (const RouteMonsters* route = routeMonsters(t.route)) {
            const MonsterKind& kind = route->forRank(m.monrank);
            // Only random spawns update t.danger, so boss and story ratings use whatever value it
            // last held.
            t.danger = route->danger;
            m.monname = QString::fromLatin1(kind.name);
            ShowPicture(ui.monimage, QString::fromLatin1(kind.picture)); // the monster's turn shows it
        }
    }
    random.reseed();
    const int statDraw = int(random.draw() * 5);
    // The ratings combine rank, the route's tier and danger, distance walked, character level and
    // this extra draw.
    const MonsterRatings r = monsterRatings(m.monrank, t.tier, t.danger, t.traveldist, pc.plvl, statDraw);
    m.monbase = r.monbase;
    m.monatk = r.monatk;
    m.mondef = r.mondef;
    m.monhp = r.monhp;
    // Starting distance is 8 for a boss and 9 for a story monster, and is drawn for a random one,
    // whose opening line has %1 replaced by its name.
    if (m.bossfight == kTrue) {
        m.mondist = 8;
    } else if (m.storyfight == kTrue) {
        m.mondist = 9;
    } else {
        random.reseed();
        m.mondist = wrap16(drawOneTo(random.draw(), 12));
        ui.ptxt->setText(QString::fromLatin1(openingLine(m.mondist)).replace(QStringLiteral("%1"), m.monname));
    }
    // infight is already kTrue, so MonsterTurn takes its fight branch and the monster's first
    // approach happens before the player acts.
    MonsterTurn();
    if (m.mondist > 0) ui.padvance->setFocus();
}

} // namespace dusk
