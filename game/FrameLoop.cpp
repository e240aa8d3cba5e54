#include "game/Game.h"

namespace zorblent {

void Game::Tick() {}
void Game::TickSplashScreen() {}
void Game::TickWelcome() {}
void Game::TickStageSelect() {}
void Game::TickColorsShop() {}
void Game::TickCredits() {}
void Game::TickTutorial(float) {}
void Game::TickGameOver() {}
void Game::TickPreCoinReward() {}
void Game::TickCoinWallet() {}
void Game::TickMusicLock() {}
void Game::TickDeveloperKeys() {}
void Game::TickFpsText() {}
Color Game::BeatColor(int) { return Color::White(); }

}  // namespace zorblent
