/*
 * Copies the game's current fields into a GameView by value, so the result is a snapshot that does
 * not follow later frames.
 */
#include "game/GameView.h"

#include "game/Game.h"

namespace zorblent {

GameView Game::View() const {
    GameView v;
    v.stage = m_difficulty;
    v.state = m_gameState;
    v.roundTime = m_timer;
    v.lastTime = m_lastTime;
    v.bestTime = m_bestTime[static_cast<std::size_t>(m_difficulty)];
    v.watchingPaused = m_watchingPaused;
    // A paused application is not enough: the pause screen must also be active during Playing. The
    // null test comes first because ActiveSelf is called through the pointer.
    v.roundPaused = m_gameState == GameState::Playing && m_applicationPaused && playingPaused != nullptr &&
                    playingPaused->ActiveSelf();
    v.round.lastTrackIndex = m_lastTrackIndex;
    v.round.shapesJudged = m_totalPlayerPolygonCount;
    v.round.polygonDelta = m_totalPlayerPolygonDelta;
    v.round.playerSides = m_playerSides;
    v.round.playerSidesMax = m_playerSidesMax;
    v.round.coins = m_coins;
    v.round.coinsTotalGameplay = m_coinsTotalGameplay;
    v.round.slowMotion = m_slowMotion;
    v.keys = m_keyBindings;
    return v;
}

}  // namespace zorblent
