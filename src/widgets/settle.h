#pragma once
// Letting the game finish what an action set off, without a display or a clock: what its handlers
// left for later happens (unloaded screens go, a program whose last screen has closed ends, and
// whatever that sets off in turn) until a round delivers no event.
namespace dusk {

// Runs rounds of events until one delivers none, for at most the given rounds. Returns the rounds
// it took, or rounds + 1 when events were still coming.
int settleEvents(int rounds = 1000);

} // namespace dusk
