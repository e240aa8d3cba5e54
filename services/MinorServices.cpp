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

namespace {

// The three answers of the review prompt save the answer and lead on to the stage select. The later
// and no buttons wait a fifth of a second, so a press meant for the screen before does not answer.
void AnswerReview(Game& g, ReviewStatus answer, bool guarded) {
    if (g.m_gameState != GameState::ReviewPrompt || (guarded && g.m_stateTimer < 0.2f)) return;
    g.m_reviewStatus = answer;
    g.m_platform.preferences.SetInt("ReviewStatus", static_cast<int>(answer));
    g.SetGameState(GameState::StageSelect);
    g.PlaySound(g.soundUICycle);
}

}  // namespace

void Game::OnReviewYes() {
    AnswerReview(*this, ReviewStatus::AlreadyReviewed, false);
}
void Game::OnReviewLater() {
    AnswerReview(*this, ReviewStatus::UndecidedLater, true);
}
void Game::OnReviewNo() {
    AnswerReview(*this, ReviewStatus::DoesntWantToReview, true);
}

}  // namespace zorblent
