// The credits screen's two links are to open the maker's pages. Their addresses are build settings
// that the build does not supply yet, so for now the buttons open nothing and, in a development
// build, log that the link is not built.
#include "game/Game.h"
#include "game/NotBuiltYet.h"

namespace zorblent {

void Game::OnCreditsGameBy() {
    if (m_gameState != GameState::Credits) return;
    LogNotBuiltYet(*this, "credits link to the maker's social-media page");
}

void Game::OnCreditsWebsite() {
    if (m_gameState != GameState::Credits) return;
    LogNotBuiltYet(*this, "credits link to the maker's website");
}

}  // namespace zorblent
