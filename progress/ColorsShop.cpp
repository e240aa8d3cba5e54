/*
 * Gives Game's colour shop fixed answers: nothing can be bought, the minimum is -1 and the first
 * choice is the active colour. The refresh and button handlers do nothing.
 */
#include "game/Game.h"

namespace zorblent {

bool Game::CanPlayerBuyAnyColor() const { return false; }
int Game::GetMinimumCoinsToNextColorPlayerCanBuy() const { return -1; }
int Game::GetFirstColorPlayerCanBuy() const { return m_colorShopActiveColor; }
void Game::RefreshColorsShopContents() {}
void Game::OnStageSelectColorsPressed() {}
void Game::OnColorsShopBackPressed() {}
void Game::OnColorsShopLeftPressed() {}
void Game::OnColorsShopRightPressed() {}
void Game::OnColorsShopBuyPressed() {}
void Game::OnColorsShopLockedPressed() {}
void Game::OnColorsShopTogglePressed() {}

}  // namespace zorblent
