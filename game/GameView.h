// What the code around a game reads of it (hosts, the replay checker, the keepers of round
// replays), copied out so that none of them reads or could change the game's own fields: the
// stage, the state, the clocks, the last round's time and score, and how the round stands.
#pragma once

#include <cstdint>

#include "game/GameTypes.h"

namespace zorblent {

// How the round stands beyond its stage, state and clocks: with them, what the end of a round
// played again is compared by (replay/EndState.h).
struct RoundStanding {
    int lastTrackIndex = 0;
    int shapesJudged = 0;
    float polygonDelta = 0.0f;  // the accuracy's sum
    float playerSides = 0.0f;
    float playerSidesMax = 0.0f;
    int coins = 0;
    int coinsTotalGameplay = 0;
    bool slowMotion = false;

    friend bool operator==(const RoundStanding&, const RoundStanding&) = default;
};

struct GameView {
    Difficulty stage = Difficulty::Easy;
    GameState state = GameState::SplashScreen;
    float roundTime = 0.0f;         // the round clock
    float lastTime = 0.0f;          // the time of the round that ended last
    float bestTime = 0.0f;          // the stage's best time
    std::int64_t lastScore = 0;     // lastTime in the board's units
    bool lastRoundWasBest = false;  // the round that ended last set the stage's best time
    RoundStanding round;
};

}  // namespace zorblent
