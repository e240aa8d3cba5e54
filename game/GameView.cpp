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
    v.lastTrackIndex = m_lastTrackIndex;
    v.shapesJudged = m_totalPlayerPolygonCount;
    v.polygonDelta = m_totalPlayerPolygonDelta;
    v.playerSides = m_playerSides;
    v.playerSidesMax = m_playerSidesMax;
    v.coins = m_coins;
    v.coinsTotalGameplay = m_coinsTotalGameplay;
    v.slowMotion = m_slowMotion;
    return v;
}

}  // namespace zorblent
