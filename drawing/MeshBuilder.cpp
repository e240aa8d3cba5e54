#include "game/Game.h"

namespace zorblent {

void Game::BeginUpdateMesh() {}
void Game::DrawPolygon(float, float, float, float, Color) {}
void Game::EndUpdateMesh() {}

}  // namespace zorblent
