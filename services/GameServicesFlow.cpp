#include "game/Game.h"

namespace zorblent {

void Game::StartSignIn() {}
void Game::HandleSignInResult(bool) {}
void Game::RefreshSignInButton(Element*, Element*) {}
void Game::RefreshStageSelectTopLeaderboardContents() {}
void Game::SubmitLeaderboardScoreAndUnlockAchievement(float, bool, Difficulty) {}
void Game::RequestLeaderboardScores(int) {}
void Game::OnWelcomeSignInPressed() {}
void Game::OnWelcomeAchievementsPressed() {}
void Game::OnStageSelectLeaderboardPressed() {}

}  // namespace zorblent
