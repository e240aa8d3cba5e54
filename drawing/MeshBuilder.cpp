/*
 * Gives Game's mesh-building methods empty bodies, so calling them does nothing.
 */
#include "game/Game.h"

namespace zorblent {

void Game::BeginUpdateMesh() {}
void Game::DrawPolygon(float, float, float, float, Color) {}
void Game::EndUpdateMesh() {}
void Game::CreateMeshBuffers() {}

}  // namespace zorblent
