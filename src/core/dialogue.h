#pragma once
// What the townsfolk say and do: the healers, the rumours, the quest givers, the guild halls and
// the libraries of Safe Haven and Eclipse. Each visit reads the story counters (and the guild halls
// move them on), and tells the town screen which portrait and text to show, which sounds to play
// and whether the two ways out of town open. The town screens only show the result.
#include "state.h"
#include <QString>
#include <QStringList>

namespace dusk {

// One visit to a service.
struct ServiceVisit {
    QString portrait;          // the bitmap shown in the story panel
    QString text;              // the story panel's text; line breaks are "\r\n"
    QStringList waves;         // sound effects played, in order ("\\sound\\heal.wav")
    bool opensDepartures = false; // the visit unlocks the two departure buttons
};

// The healer (the church of Safe Haven, the temple of Eclipse): restores hit points, mana and
// ability points once per level. A successful prayer also rewrites the town's status line; a
// refused one changes nothing.
ServiceVisit prayAtHealer(TownCode town, Character& pc);

// The rumours of the town: the last line that fits the story so far.
ServiceVisit hearRumours(TownCode town, const Character& pc);

// The quest giver (Gaelfinn in Safe Haven, Brellan in Eclipse): reports the story, changes nothing.
ServiceVisit visitQuestGiver(TownCode town, const Character& pc);

// The guild hall: where the main story moves on in town, with its rewards.
ServiceVisit visitGuildHall(TownCode town, Character& pc);

// The library: one of four tomes, picked by a roll of 1 to 4 that the caller draws.
ServiceVisit readAtLibrary(TownCode town, int roll);

} // namespace dusk
