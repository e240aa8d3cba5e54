// What the code around a game reads of it (hosts, the session, the replay checker, the keepers of
// round replays), copied out so that none of them reads or could change the game's own fields: the
// stage, the state, the clocks, the last round's time and score, and how the round stands.
#pragma once

#include <cstdint>

#include "game/GameTypes.h"
#include "game/progress/KeyBindings.h"
#include "platform/Score.h"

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
    GameState state = GameState::Invalid;
    float roundTime = 0.0f;       // the round clock
    float lastTime = 0.0f;        // the time of the round that ended last
    float bestTime = 0.0f;        // the stage's best time
    bool watchingPaused = false;  // a game a replay is watched on: the player paused the watching
    bool roundPaused = false;     // a round stands still under its pause screen (resume or leave)
    RoundStanding round;
    KeyBindings keys;  // the keyboard's keys the player chose

    int StageIndex() const { return static_cast<int>(stage); }
    // lastTime in the board's units.
    std::int64_t LastScore() const { return ScoreFromSeconds(lastTime); }
    // The last round set the stage's record (a round that ties it sets it too).
    bool LastWasBest() const { return bestTime == lastTime; }
};

}  // namespace zorblent
