/*
 * Gives Game's camera, track, player and flash methods empty bodies.
 */
#include "game/Game.h"

namespace zorblent {

void Game::UpdateCameraAndTumble() {}
void Game::DrawTrackShape(int, int, int, float) {}
void Game::DrawPlayer() {}
void Game::DrawFlash() {}

}  // namespace zorblent
