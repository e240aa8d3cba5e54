#include "game/Game.h"

namespace zorblent {

void Game::OnCreditsGameBy() {}
void Game::OnCreditsWebsite() {}

}  // namespace zorblent
