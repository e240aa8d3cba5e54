// Sign-in to the game-services client and the service buttons that depend on it. Sign-in is built;
// the leaderboard traffic (score reports with the achievements, top-three fetches) and the client's
// own leaderboard and achievements screens are not built yet, since the client offers no such
// calls: they do nothing and log so in a development build. The top-three panel therefore never
// has scores to show.
#include "game/Game.h"
#include "game/NotBuiltYet.h"
#include "progress/PreferenceKeys.h"

namespace zorblent {

void Game::StartSignIn() {
    m_platform.gameServices.Activate(true);
    if (m_signedInStatus != SignedInStatus::Unknown) return;
    m_signedInStatus = SignedInStatus::AttemptingSignIn;
    m_platform.gameServices.Authenticate([this](bool success) { HandleSignInResult(success); });
}

void Game::HandleSignInResult(bool success) {
    m_signedInStatus = success ? SignedInStatus::SignedIn : SignedInStatus::SignedOut;
    m_platform.preferences.SetInt(keys::kSignedOut, success ? 0 : 1);
    if (success) {
        for (int d = 0; d < kDifficultyCount; ++d) {
            const auto i = static_cast<std::size_t>(d);
            if (m_bestTimeReported[i] == 0 && m_bestTime[i] > 0.0f)
                SubmitLeaderboardScoreAndUnlockAchievement(m_bestTime[i], true, static_cast<Difficulty>(d));
        }
        RequestLeaderboardScores(kDifficultyCount);
    }
    m_platform.preferences.Flush();
}

void Game::RefreshSignInButton(Element* signedInElement, Element* signInButton) {
    if (m_screenshotProcessing) return;
    const auto show = [](Element* e, bool shown) {
        if (e != nullptr && e->ActiveSelf() != shown) e->SetActive(shown);
    };
    switch (m_signedInStatus) {
        case SignedInStatus::AttemptingSignIn:
            show(signedInElement, false);
            show(signInButton, false);
            break;
        case SignedInStatus::SignedIn:
            if (!m_platform.gameServices.IsAuthenticated()) {
                m_signedInStatus = SignedInStatus::SignedOut;
                m_platform.preferences.SetInt(keys::kSignedOut, 1);
                m_platform.preferences.Flush();
            }
            show(signedInElement, true);
            show(signInButton, false);
            break;
        case SignedInStatus::Unknown:
        case SignedInStatus::SignedOut:
            show(signedInElement, false);
            show(signInButton, true);
            break;
    }
}

// Runs every frame of the stage select, so it stays silent: with no fetched scores there is
// nothing to fill in.
void Game::RefreshStageSelectTopLeaderboardContents() {}

void Game::SubmitLeaderboardScoreAndUnlockAchievement(float, bool, Difficulty) {
    LogNotBuiltYet(*this, "leaderboard score reports and achievement progress");
}

void Game::RequestLeaderboardScores(int) {
    LogNotBuiltYet(*this, "leaderboard top-three requests");
}

void Game::OnWelcomeSignInPressed() {
    if (m_gameState != GameState::Welcome && m_gameState != GameState::StageSelect &&
        m_gameState != GameState::GameOver)
        return;
    EventParams params;
    SendEvent("welcomeSignIn", AddSummary(params));
    if (m_signedInStatus == SignedInStatus::Unknown || m_signedInStatus == SignedInStatus::SignedOut) {
        m_signedInStatus = SignedInStatus::AttemptingSignIn;
        m_platform.gameServices.Authenticate([this](bool success) { HandleSignInResult(success); });
    }
    PlaySound(soundUIAccept);
}

void Game::OnWelcomeAchievementsPressed() {
    EventParams params;
    SendEvent("welcomeAchievements", AddSummary(params));
    if (m_signedInStatus == SignedInStatus::SignedIn) LogNotBuiltYet(*this, "achievements screen");
    PlaySound(soundUIAccept);
}

void Game::OnStageSelectLeaderboardPressed() {
    EventParams params;
    SendEvent("stageSelectLeaderboards", AddSummary(params));
    if (m_signedInStatus == SignedInStatus::SignedIn) LogNotBuiltYet(*this, "leaderboard screen");
    PlaySound(soundUIAccept);
}

}  // namespace zorblent
