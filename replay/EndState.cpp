/*
 * Takes a snapshot of the game's round fields and folds it into one hash, so two runs can be
 * compared by a single number. The replay check calls EndStateOf after the last step it plays and
 * hands the result to Digest.
 */
#include "replay/EndState.h"

#include "game/Game.h"
#include "platform/Fnv1a.h"

namespace zorblent {

RoundEndState EndStateOf(const Game& game) {
    RoundEndState s;
    s.stage = static_cast<int>(game.m_difficulty);
    s.gameState = static_cast<int>(game.m_gameState);
    s.timer = game.m_timer;
    s.lastTime = game.m_lastTime;
    s.lastTrackIndex = game.m_lastTrackIndex;
    s.shapesJudged = game.m_totalPlayerPolygonCount;
    s.polygonDelta = game.m_totalPlayerPolygonDelta;
    s.playerSides = game.m_playerSides;
    s.playerSidesMax = game.m_playerSidesMax;
    s.coins = game.m_coins;
    s.coinsTotalGameplay = game.m_coinsTotalGameplay;
    s.slowMotion = game.m_slowMotion;
    return s;
}

// The order of the Add calls is part of the result: moving, adding or dropping one gives the same
// round another digest. A new field of the struct has to be filled in EndStateOf and added here,
// or a difference in it goes unnoticed.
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
