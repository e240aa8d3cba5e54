#include "game/GameView.h"

#include "game/Game.h"

namespace zorblent {

GameView ViewOf(const Game& game) {
    GameView view;
    view.state = game.m_gameState;
    view.stage = game.m_difficulty;
    view.lastTime = game.m_lastTime;
    view.bestTime = game.m_bestTime[static_cast<std::size_t>(game.m_difficulty)];
    view.watchingPaused = game.m_watchingPaused;
    return view;
}

}  // namespace zorblent
