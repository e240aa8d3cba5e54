// The free gift of the game-over screen: taking it leads through the gift box to the amount and
// back. When it is offered (and offered again) is decided by the game-over screen's frame step and
// the start of every round.
#include "game/Game.h"

namespace zorblent {

void Game::OnGameOverFreeGiftPressed() {
    if (m_gameState != GameState::GameOver) return;
    EventParams params;
    SendEvent("gameOverFreeGift", AddShareSummary(params));
    SetGameState(GameState::PreCoinReward);
    PlaySound(soundUIAccept);
}

}  // namespace zorblent
