// Walking the headless host's game to a round as a player does, for tests and benchmarks.
#pragma once

#include <string>

#include "hosts/headless/HeadlessHost.h"

namespace zorblent {

// Takes a started game to a round of `stage` the way a player gets there: through the splash and
// the welcome screen to the stage select, its arrows and the start button. The stage must be open
// and no tutorial or tip due (set the progress first). The stage select re-seeds the shared
// generator from the clock every frame, so the round's track is chosen by `trackSeed`, given to
// the generator just before the start button. False, with the state it stopped in, when the round
// did not begin.
bool WalkToRound(HeadlessHost& host, Difficulty stage, int trackSeed, std::string* stoppedAt = nullptr);

}  // namespace zorblent
