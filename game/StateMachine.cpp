#include "game/Game.h"

namespace zorblent {

void Game::Initialize() {}
void Game::OnFirstFrame() {}
void Game::SetGameState(GameState newGameState) { m_gameState = newGameState; }
void Game::SetActiveState(GameState, bool) {}
GameState Game::NextRoundStartState(bool) const { return GameState::Playing; }
void Game::OnWelcomeStartPromptPressed() {}
void Game::OnWelcomeCreditsPressed() {}
void Game::OnWelcomeLocalePressed() {}
void Game::OnGameOverRetryPromptPressed() {}
void Game::OnGameOverNextPromptPressed() {}
void Game::OnGameOverStageSelectPromptPressed() {}
void Game::OnTipStartPressed() {}
void Game::OnPreCoinRewardPressed() {}
void Game::OnContinuePressed() {}
void Game::OnBackButton() {}

}  // namespace zorblent
