#include "game/Game.h"

namespace zorblent {

void Game::SetSlowMotion(bool slowMotion) { m_slowMotion = slowMotion; }
void Game::OnPlayingSlowMotionPressed() {}
void Game::OnPlayingPausedPressed() {}
void Game::OnAppPause(bool paused) {
    m_applicationPaused = paused;
    m_platform.time.SetTimeScale(paused ? 0.0f : 1.0f);
}
void Game::TickPaused() {}

}  // namespace zorblent
