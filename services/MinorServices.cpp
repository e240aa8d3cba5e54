#include "game/Game.h"

namespace zorblent {

void Game::OnGameOverFreeGiftPressed() {}
void Game::OnGameOverSharePressed() {}
void Game::OnStageSelectSharePressed() {}
void Game::OnReviewYes() {}
void Game::OnReviewLater() {}
void Game::OnReviewNo() {}
void Game::SendEvent(std::string_view name, std::span<const AnalyticsParam> params) {
    m_platform.analytics.CustomEvent(name, params);
}

}  // namespace zorblent
