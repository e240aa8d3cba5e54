// The review prompt's three answers. Each is saved and leads on to the stage select; accepting
// opens the store's page for the game. The later and no buttons wait out the press guard, so a
// press meant for the screen before does not answer the question.
#include "game/Game.h"
#include "game/PressGuards.h"
#include "game/progress/PreferenceKeys.h"

namespace zorblent {

namespace {

bool AnswerReview(Game& g, std::string_view event, ReviewStatus answer, bool guarded) {
    if (g.m_gameState != GameState::ReviewPrompt || (guarded && g.m_stateTimer < kPressGuardSeconds)) return false;
    EventParams params;
    g.AddStageProgress(params)
        .Add("time", g.m_lastTime)
        .Add("bestTime", g.m_bestTime[static_cast<std::size_t>(g.m_difficulty)])
        .Add("attempts", g.m_attempts[static_cast<std::size_t>(g.m_difficulty)]);
    g.SendEvent(event, params);
    g.m_reviewStatus = answer;
    g.m_platform.preferences.SetInt(keys::kReviewStatus, static_cast<int>(answer));
    return true;
}

void LeaveReview(Game& g) {
    g.SetGameState(GameState::StageSelect);
    g.PlaySound(g.soundUICycle);
}

}  // namespace

void Game::OnReviewYes() {
    if (!AnswerReview(*this, "reviewYes", ReviewStatus::AlreadyReviewed, false)) return;
    if (!m_platform.settings.storePage.empty()) m_platform.app.OpenURL(m_platform.settings.storePage);
    LeaveReview(*this);
}

void Game::OnReviewLater() {
    if (AnswerReview(*this, "reviewLater", ReviewStatus::UndecidedLater, true)) LeaveReview(*this);
}

void Game::OnReviewNo() {
    if (AnswerReview(*this, "reviewNo", ReviewStatus::DoesntWantToReview, true)) LeaveReview(*this);
}

}  // namespace zorblent
