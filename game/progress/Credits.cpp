// The credits screen's two links open the maker's pages with the platform's default handler. The
// addresses are build settings; a build without one opens nothing.
#include "game/Game.h"

namespace zorblent {

namespace {

void OpenCreditsLink(Game& g, const std::string& url) {
    if (g.m_gameState != GameState::Credits || url.empty()) return;
    g.m_platform.app.OpenURL(url);
}

}  // namespace

void Game::OnCreditsGameBy() {
    OpenCreditsLink(*this, m_platform.settings.makerSocialPage);
}

void Game::OnCreditsWebsite() {
    OpenCreditsLink(*this, m_platform.settings.makerWebsite);
}

}  // namespace zorblent
