// What code outside the game reads of a running one: its screen, the stage, the last round's
// time and score and the stage's best. A copy, filled by ViewOf, so a reader never reaches into
// the game's fields and cannot change them.
#pragma once

#include <cstdint>

#include "game/GameTypes.h"
#include "platform/Score.h"

namespace zorblent {

class Game;

struct GameView {
    GameState state = GameState::Invalid;
    Difficulty stage = Difficulty::Easy;
    float lastTime = 0.0f;        // seconds of the last round played
    float bestTime = 0.0f;        // the stage's best round, in seconds
    bool watchingPaused = false;  // a game a replay is watched on: the player paused the watching

    int StageIndex() const { return static_cast<int>(stage); }
    std::int64_t LastScore() const { return ScoreFromSeconds(lastTime); }
    // The last round set the stage's record (a round that ties it sets it too).
    bool LastWasBest() const { return bestTime == lastTime; }
};

GameView ViewOf(const Game& game);

}  // namespace zorblent
