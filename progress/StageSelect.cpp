/*
 * Stores the chosen difficulty and gives "0.0" as the text for every time; the refresh, music and
 * button methods do nothing.
 */
#include "game/Game.h"

namespace zorblent {

void Game::SetDifficulty(Difficulty newDifficulty) { m_difficulty = newDifficulty; }
void Game::RefreshStageSelectContents() {}
std::string_view Game::GetTimeString(float) { return "0.0"; }
void Game::LoadMusic(bool) {}
void Game::OnStageSelectLeftPressed() {}
void Game::OnStageSelectRightPressed() {}
void Game::OnStageSelectStartPromptPressed() {}
void Game::OnStageSelectLockedPressed() {}

}  // namespace zorblent
