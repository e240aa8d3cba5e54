/*
 * Answers Color::White() for every polygon, whatever the arguments.
 */
#include "game/Game.h"

namespace zorblent {

Color Game::GetPolygonColor(float, int, int) const { return Color::White(); }

}  // namespace zorblent
