// The free gift, sharing and the review prompt. The gift is built: it opens its screens and pays.
// Sharing a screenshot and the store page behind a "yes" to the review are not built yet: the share
// buttons do nothing and the review answers only save the answer, and each logs so in a
// development build.
#include "game/Game.h"
#include "game/NotBuiltYet.h"
#include "game/PressGuards.h"
#include "progress/PreferenceKeys.h"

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

void Game::OnGameOverSharePressed() {
    LogNotBuiltYet(*this, "share sheet (game-over screenshot)");
}
void Game::OnStageSelectSharePressed() {
    LogNotBuiltYet(*this, "share sheet (stage-select screenshot)");
}

namespace {

// The three answers of the review prompt save the answer and lead on to the stage select. The later
// and no buttons wait out the press guard, so a press meant for the screen before does not answer.
void AnswerReview(Game& g, ReviewStatus answer, bool guarded) {
    if (g.m_gameState != GameState::ReviewPrompt || (guarded && g.m_stateTimer < kPressGuardSeconds)) return;
    g.m_reviewStatus = answer;
    g.m_platform.preferences.SetInt(keys::kReviewStatus, static_cast<int>(answer));
    g.SetGameState(GameState::StageSelect);
    g.PlaySound(g.soundUICycle);
}

}  // namespace

void Game::OnReviewYes() {
    if (m_gameState == GameState::ReviewPrompt) LogNotBuiltYet(*this, "store page for a review");
    AnswerReview(*this, ReviewStatus::AlreadyReviewed, false);
}
void Game::OnReviewLater() {
    AnswerReview(*this, ReviewStatus::UndecidedLater, true);
}
void Game::OnReviewNo() {
    AnswerReview(*this, ReviewStatus::DoesntWantToReview, true);
}

}  // namespace zorblent
