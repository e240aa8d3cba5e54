// Placeholder until the round lands: the track pass only draws nothing.
#include "game/Game.h"

namespace zorblent {

void Game::TickRoundTrack(float) {}
void Game::TickPlaying(float roundDelta) { HandlePlayerInput(roundDelta); }
void Game::TickPreGameOver() {}
void Game::TickInRoundCoinLabel() {}
void Game::EndRound() {}
void Game::ChargeSlowMotion() {}
void Game::JudgeShape(int, int) {}
void Game::PayCoins(int) {}

}  // namespace zorblent
