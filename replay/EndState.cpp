/*
 * Copies a game's view into a plain record and hashes that record, so rounds can be compared
 * without keeping the games.
 */
#include "replay/EndState.h"

#include "game/Game.h"
#include "platform/Fnv1a.h"

namespace zorblent {

RoundEndState EndStateOf(const Game& game) {
    const GameView view = game.View();
    RoundEndState s;
    // The cast must be to a reference; a cast to a value would fill a temporary and leave s
    // unchanged.
    static_cast<RoundStanding&>(s) = view.round;
    s.stage = static_cast<int>(view.stage);
    s.gameState = static_cast<int>(view.state);
    s.timer = view.roundTime;
    s.lastTime = view.lastTime;
    return s;
}

std::uint64_t Digest(const RoundEndState& s) {
    Fnv1a h;
    h.Add(s.stage);
    h.Add(s.gameState);
    h.Add(s.timer);
    h.Add(s.lastTime);
    h.Add(s.lastTrackIndex);
    h.Add(s.shapesJudged);
    h.Add(s.polygonDelta);
    h.Add(s.playerSides);
    h.Add(s.playerSidesMax);
    h.Add(s.coins);
    h.Add(s.coinsTotalGameplay);
    h.Add(s.slowMotion);
    return h.Hash();
}

}  // namespace zorblent
