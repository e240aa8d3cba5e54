/*
 * Answers three Game animation calls with fixed results: zero, unit scale, no action.
 */
#include "game/Game.h"

namespace zorblent {

float Game::GetAnimationValue(float) const { return 0.0f; }
Vec3 Game::GetLocalScaleAnimation(float) const { return {1.0f, 1.0f, 1.0f}; }
void Game::UpdateBlinkingButton(Element*, bool) {}

}  // namespace zorblent
