// Sign-in to the game-services client and the service buttons that depend on it. The leaderboard
// traffic (score reports, top-three fetches) grows here as the client offers those calls.
#include "game/Game.h"

namespace zorblent {

void Game::StartSignIn() {
    m_platform.gameServices.Activate(true);
    if (m_signedInStatus != SignedInStatus::Unknown) return;
    m_signedInStatus = SignedInStatus::AttemptingSignIn;
    m_platform.gameServices.Authenticate([this](bool success) { HandleSignInResult(success); });
}

void Game::HandleSignInResult(bool success) {
    m_signedInStatus = success ? SignedInStatus::SignedIn : SignedInStatus::SignedOut;
    m_platform.preferences.SetInt("SignedOut", success ? 0 : 1);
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
                m_platform.preferences.SetInt("SignedOut", 1);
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

void Game::RefreshStageSelectTopLeaderboardContents() {}
void Game::SubmitLeaderboardScoreAndUnlockAchievement(float, bool, Difficulty) {}
void Game::RequestLeaderboardScores(int) {}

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
    PlaySound(soundUIAccept);
}

void Game::OnStageSelectLeaderboardPressed() {
    EventParams params;
    SendEvent("stageSelectLeaderboards", AddSummary(params));
    PlaySound(soundUIAccept);
}

}  // namespace zorblent
