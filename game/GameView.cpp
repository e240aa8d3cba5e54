#include "game/GameView.h"

#include "game/Game.h"
#include "platform/Score.h"

namespace zorblent {

GameView Game::View() const {
    const float best = m_bestTime[static_cast<std::size_t>(m_difficulty)];
    GameView v;
    v.stage = m_difficulty;
    v.state = m_gameState;
    v.roundTime = m_timer;
    v.lastTime = m_lastTime;
    v.bestTime = best;
    v.lastScore = ScoreFromSeconds(m_lastTime);
    v.lastRoundWasBest = best == m_lastTime;
    v.round.lastTrackIndex = m_lastTrackIndex;
    v.round.shapesJudged = m_totalPlayerPolygonCount;
    v.round.polygonDelta = m_totalPlayerPolygonDelta;
    v.round.playerSides = m_playerSides;
    v.round.playerSidesMax = m_playerSidesMax;
    v.round.coins = m_coins;
    v.round.coinsTotalGameplay = m_coinsTotalGameplay;
    v.round.slowMotion = m_slowMotion;
    return v;
}

}  // namespace zorblent
