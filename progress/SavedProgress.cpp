#include "game/Game.h"

namespace zorblent {

void Game::LoadData() {}
void Game::ResetData() {}
void Game::OnResetConfirm() {}
void Game::OnResetCancel() {}
void Game::OnCreditsReset() {}

}  // namespace zorblent
