/*
 * Decides whether the tutorial is due, and sends both the menu reset and the pawn reset through
 * GenerateNewTrack, which zeroes m_timer.
 */
#include "game/Game.h"

namespace zorblent {

bool Game::NeedsTutorial(Difficulty difficulty) const {
    return difficulty == Difficulty::Easy && m_bestTime[0] == 0.0f;
}
void Game::CopyPatternIntoTrack(int&, int&, int, int) {}
void Game::GenerateNewTrack(Difficulty, bool) { m_timer = 0.0f; }
void Game::ResetMenuTrack() { GenerateNewTrack(m_difficulty, true); }
void Game::ResetPlayerPawnAndGenerateNewTrack() { GenerateNewTrack(m_difficulty, false); }

}  // namespace zorblent
