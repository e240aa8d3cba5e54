// The interface's beat-synchronised pop and its blinking call-to-action buttons.
//
// A pop lasts two sixteenth notes of the current stage, so it keeps time with the music: it starts
// at 1 and falls quadratically to 0. A blinking button swaps between a light and a dark tint every
// third of a second of state time; a button that does not blink rests on the dark tint.
#include <cmath>

#include "game/Game.h"

namespace zorblent {
namespace {

constexpr Color kBlinkLight = {1.0f, 1.0f, 1.0f, 0.5f};
constexpr Color kBlinkDark = {0.0f, 0.0f, 0.0f, 0.5f};
constexpr float kBlinkPhasesPerSecond = 3.0f;
constexpr float kPopSixteenths = 2.0f;

}  // namespace

float Game::GetAnimationValue(float animationTime) const {
    // A negative age means "since the state began".
    if (animationTime < 0.0f) animationTime = m_stateTimer;
    const float c = Clamp(animationTime / (kPopSixteenths * m_musicSixteenthTime), 0.0f, 1.0f);
    return (1.0f - c) * (1.0f - c);
}

Vec3 Game::GetLocalScaleAnimation(float animationTime) const {
    const float v = GetAnimationValue(animationTime);
    return {1.0f - v, 2.0f * v + 1.0f, 1.0f};
}

void Game::UpdateBlinkingButton(Element* button, bool blink) {
    if (button == nullptr || !button->button) return;
    const float phase = std::floor(m_stateTimer * kBlinkPhasesPerSecond);
    const bool light = blink && std::fmod(phase, 2.0f) == 0.0f;
    ColorBlock colors = button->button->colors;
    colors.normal = light ? kBlinkLight : kBlinkDark;
    colors.highlighted = colors.normal;
    button->button->colors = colors;
}

}  // namespace zorblent
