// The services of a town: the healer, the rumours, the quest giver, the guild hall and the
// library. What each one says and does is in core/dialogue; here it goes onto the story panel.
#include "town.h"
#include "../core/dialogue.h"
#include "../core/numeric.h"
#include "../game/game.h"
#include "../widgets/clicklabel.h"
#include "../widgets/picturebox.h"
#include "../system/random.h"
#include <QLabel>

namespace dusk {

// The portrait, the text and the sounds of a visit; the story panel comes up and, where the visit
// allows it, the ways out of town open.
void Town::ShowVisit(const ServiceVisit& visit)
{
    game_.pictures.show(*StoryImg, PictureKind::Bitmap, visit.portrait);
    StoryTxt->setText(visit.text);
    for (const QString& wave : visit.waves) game_.sound.PlayWave(wave);
    StoryBack->show();
    StoryTxt->show();
    StoryImg->show();
    if (visit.opensDepartures) EnableDepartures();
}

// The healer works once per level; after a prayer the status line shows the restored values.
void Town::Healer()
{
    const ServiceVisit visit = prayAtHealer(code(), game_.pc);
    if (visit.opensDepartures) ShowStatusLine(QStringLiteral("Lvl: "));
    ShowVisit(visit);
}

void Town::Rumours() { ShowVisit(hearRumours(code(), game_.pc)); }

void Town::QuestGiver() { ShowVisit(visitQuestGiver(code(), game_.pc)); }

void Town::GuildHall() { ShowVisit(visitGuildHall(code(), game_.pc)); }

// The Tome Keeper hands over one of four scrolls, whatever the character's class or story.
void Town::Library()
{
    game_.random.reseed();
    ShowVisit(readAtLibrary(code(), drawOneTo(game_.random.draw(), 4)));
}

} // namespace dusk
