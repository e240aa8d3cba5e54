/*
 * Binds the game's scheme table to the constant catalogue without copying.
 */
#include "game/drawing/ColorCatalogue.h"

#include "game/Game.h"

namespace zorblent {

const std::array<ColorData, kColorSchemeCount>& Game::m_colorData = kColorData;

}  // namespace zorblent
