// The credits screen's two links open the maker's pages; their addresses are build settings that
// arrive with the settings file, so until then the buttons only confirm the press.
#include "game/Game.h"

namespace zorblent {

void Game::OnCreditsGameBy() {
    if (m_gameState != GameState::Credits) return;
}

void Game::OnCreditsWebsite() {
    if (m_gameState != GameState::Credits) return;
}

}  // namespace zorblent
