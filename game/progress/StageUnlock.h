// A stage opens once a round on the stage before it has lasted the unlock time. The threshold sits
// a hundredth below the whole minute, so that a round clock summed from frame deltas, which may
// fall a little short of the exact value, still counts; the stage select applies the same
// threshold to the saved best time.
#pragma once

#include "game/Game.h"

namespace zorblent {

inline constexpr float kUnlockAtSeconds = static_cast<float>(Game::m_unlockTime) - Game::m_unlockRoundingError;

}  // namespace zorblent
