// A round's outcome as a handful of fields, and one number that stands for them. The same replay
// played by two builds (desktop and WebAssembly, two compilers) must reach the same digest: it is
// what their end states are compared by, bit for bit.
#pragma once

#include <cstdint>

#include "game/GameView.h"

namespace zorblent {

class Game;

struct RoundEndState : RoundStanding {
    int stage = 0;
    int gameState = 0;
    float timer = 0.0f;     // the round clock
    float lastTime = 0.0f;  // the score of an ended round

    friend bool operator==(const RoundEndState&, const RoundEndState&) = default;
};

RoundEndState EndStateOf(const Game& game);

// FNV-1a over the fields' bit patterns in a fixed order, independent of the platform's layout.
std::uint64_t Digest(const RoundEndState& state);

}  // namespace zorblent
