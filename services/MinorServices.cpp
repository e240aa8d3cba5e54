// The free gift, sharing and the review prompt, in the simple form the game has so far: the gift
// opens its screens, sharing and reviewing lead back where the player was.
#include "game/Game.h"

namespace zorblent {

void Game::OnGameOverFreeGiftPressed() {
    if (m_gameState != GameState::GameOver) return;
    EventParams params;
    params.Add("difficulty", DifficultyName(m_difficulty)).Add("time", m_lastTime);
    params.Add("coins", m_coins).Add("coinsTotal", m_coinsTotal).Add("coinsTotalGameplay", m_coinsTotalGameplay);
    params.Add("coinsTotalReward", m_coinsTotalReward).Add("colorsOwned", static_cast<int>(m_listColorsOwned.size()));
    params.Add("bestTime", m_bestTime[static_cast<std::size_t>(m_difficulty)]);
    params.Add("attempts", m_attempts[static_cast<std::size_t>(m_difficulty)]);
    SendEvent("gameOverFreeGift", params);
    SetGameState(GameState::PreCoinReward);
    PlaySound(soundUIAccept);
}

void Game::OnGameOverSharePressed() {}
void Game::OnStageSelectSharePressed() {}

void Game::OnReviewYes() {
    if (m_gameState != GameState::ReviewPrompt) return;
    m_reviewStatus = ReviewStatus::AlreadyReviewed;
    m_platform.preferences.SetInt("ReviewStatus", static_cast<int>(m_reviewStatus));
    SetGameState(GameState::StageSelect);
    PlaySound(soundUICycle);
}

void Game::OnReviewLater() {
    if (m_gameState != GameState::ReviewPrompt || m_stateTimer < 0.2f) return;
    m_reviewStatus = ReviewStatus::UndecidedLater;
    m_platform.preferences.SetInt("ReviewStatus", static_cast<int>(m_reviewStatus));
    SetGameState(GameState::StageSelect);
    PlaySound(soundUICycle);
}

void Game::OnReviewNo() {
    if (m_gameState != GameState::ReviewPrompt || m_stateTimer < 0.2f) return;
    m_reviewStatus = ReviewStatus::DoesntWantToReview;
    m_platform.preferences.SetInt("ReviewStatus", static_cast<int>(m_reviewStatus));
    SetGameState(GameState::StageSelect);
    PlaySound(soundUICycle);
}

}  // namespace zorblent
