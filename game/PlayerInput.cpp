#include "game/Game.h"

namespace zorblent {

void Game::HandlePlayerInput(float) {}
bool Game::IsPlayerForcedToMaxSides() const { return false; }

}  // namespace zorblent
