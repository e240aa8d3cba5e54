// What tells one played round from every other, so that a round reported by one player cannot be
// reported again by another (a replay downloaded from the board and sent as one's own).
//
// The round's start cannot tell them apart: the game seeds its random generator from the host's
// millisecond tick count as the stage select hands over to the round, so two devices that start a
// round the same number of milliseconds after launch start from the same state. The identity is
// instead what the round came to, as the server played it: the stage, the number of steps, and the
// end state's fields that the play decides (the round clock, the time, the track's step, the shapes
// judged and the accuracy's sum, the player's sides, slow motion). Left out are the coin counts,
// which carry the saved progress the replay starts from: a thief could edit them freely without
// changing the round.
#pragma once

#include <string>

#include "replay/ReplayCheck.h"

namespace zorblent::server {

// A short text of the identity's fields by their bit patterns; equal for two plays of one replay
// on any build. Only for a replay the checker played through.
std::string RoundIdentity(const ReplayVerdict& verdict);

}  // namespace zorblent::server
