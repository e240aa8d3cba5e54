// The player's polygon: the left half of the screen (or A / Left) lowers its side count, the right
// half (or D / Right) raises it, at four sides per beat. When the hold ends the count glides on to
// a whole number: a tap moves exactly one side in its direction, a longer hold settles on the
// nearest whole count. While the round widens the side limit, the polygon is driven up to the new
// limit over two measures whatever is pressed.
#include <cmath>

#include "game/Game.h"

namespace zorblent {

namespace {

constexpr float kLeft = -1.0f;
constexpr float kRight = 1.0f;
// The top fifth of the screen carries the round's buttons and is no control.
constexpr float kControlAreaHeight = 0.8f;
// The forced expansion spreads the rise over 32 sixteenths (two measures).
constexpr float kForcedExpansionPerSide = 0.03125f;
constexpr float kForcedExpansionMeasures = 2.0f;

bool ShownAndHit(const Element* element, Vec2 point, const CanvasMetrics& canvas) {
    return element != nullptr && element->IsShown() && RectangleContainsScreenPoint(*element, point, canvas);
}

// Moves `value` towards `target` by at most `step`, never past it.
float MoveTowards(float value, float target, float step) {
    if (value < target) return std::fmin(value + step, target);
    return std::fmax(value - step, target);
}

// A touch steers only if it is on the play field, still down, and either new or held after a press
// of this round has set a direction (so a finger left over from the previous screen does nothing).
bool IsSteeringTouch(const Game& game, const Touch& touch, int screenHeight) {
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return false;
    if (touch.phase != TouchPhase::Began && game.m_lastInput == 0.0f) return false;
    if (touch.position.y >= kControlAreaHeight * static_cast<float>(screenHeight)) return false;
    const CanvasMetrics& canvas = game.m_platform.canvas;
    if (ShownAndHit(game.playingTimer, touch.position, canvas)) return false;
    if (ShownAndHit(game.playingSlowMotionButton, touch.position, canvas)) return false;
    return true;
}

// This frame's steering value from keys and touches: -1, 0 or +1, the latest new press winning
// when both sides are held.
float ReadSteering(Game& game) {
    const FrameInput& input = game.m_platform.time.Input();
    float& lastInput = game.m_lastInput;
    float left = 0.0f;
    float right = 0.0f;
    if (input.KeyHeld(Key::A) || input.KeyHeld(Key::LeftArrow)) left = kLeft;
    if (input.KeyDown(Key::A) || input.KeyDown(Key::LeftArrow)) lastInput = kLeft;
    if (input.KeyHeld(Key::D) || input.KeyHeld(Key::RightArrow)) right = kRight;
    if (input.KeyDown(Key::D) || input.KeyDown(Key::RightArrow)) lastInput = kRight;

    const float halfWidth = static_cast<float>(input.screenWidth / 2);
    for (int t = 0; t < input.touchCount; ++t) {
        const Touch& touch = input.touches[static_cast<std::size_t>(t)];
        if (!IsSteeringTouch(game, touch, input.screenHeight)) continue;
        const bool began = touch.phase == TouchPhase::Began;
        if (touch.position.x < halfWidth) {
            left = kLeft;
            if (began) lastInput = kLeft;
        } else {
            right = kRight;
            if (began) lastInput = kRight;
        }
    }
    if (left != 0.0f && right != 0.0f) return lastInput;
    return left + right;
}

}  // namespace

bool Game::IsPlayerForcedToMaxSides() const {
    return m_forcePlayerMaxSidesTime >= 0.0f &&
           m_timer - m_forcePlayerMaxSidesTime < kForcedExpansionMeasures * m_musicMeasureTime;
}

void Game::HandlePlayerInput(float timerDeltaTime) {
    float h = ReadSteering(*this);
    if (IsPlayerForcedToMaxSides()) h = (m_playerSidesMax - m_forcePlayerMaxSidesStart) * kForcedExpansionPerSide;
    h = Clamp(h, -1.0f, 1.0f);
    if (m_horizontalInput == 0.0f && h != 0.0f) m_oldPlayerSides = m_playerSides;
    m_horizontalInput = h;

    const float travel = timerDeltaTime * m_playerSidesPerBeat / m_musicBeatTime;
    if (h != 0.0f) {
        m_playerSides = Clamp(m_playerSides + h * travel, m_playerSidesMin, m_playerSidesMax);
        m_desiredPlayerSides = h > 0.0f ? std::ceil(m_playerSides) : std::floor(m_playerSides);
        return;
    }
    // A press that travelled more than one side settles on the nearest whole count (halves to the
    // even one); a shorter one keeps the neighbour it was heading for.
    if (std::fabs(m_oldPlayerSides - m_playerSides) > 1.0f) m_desiredPlayerSides = std::nearbyint(m_playerSides);
    if (m_playerSides != m_desiredPlayerSides) {
        const float glided = MoveTowards(m_playerSides, m_desiredPlayerSides, travel);
        m_playerSides = Clamp(glided, m_playerSidesMin, m_playerSidesMax);
    }
}

}  // namespace zorblent
