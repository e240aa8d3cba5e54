// What the play field shows each frame, seen through one perspective camera.
//
// The camera sways and recedes with the beat; the whole mesh tilts slowly and spins a quarter turn
// per measure, reversing every two measures. Track shapes fly in from 127 steps away and reach the
// player's rim exactly when their step begins. The player is a white rim around a black polygon,
// with a beat-coloured ring while it is being widened and a fading white core after a match. A
// miss (or the free gift) turns the whole screen white for four frames. The mesh is built far to
// near, so later polygons cover earlier ones.
#include <cmath>
#include <numbers>

#include "game/Game.h"
#include "platform/Log.h"

namespace zorblent {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kCameraDepthMenus = -9.5f;
constexpr float kCameraDepthGameOver = -5.0f;
constexpr float kCameraRecedePerBeat = -0.5f;
constexpr float kCameraSway = 0.25f;
constexpr float kCameraHeightMenus = 1.6f;
constexpr float kCongratulationsPullPerSecond = -3.0f;
constexpr float kCameraEasePerSecond = 16.0f;
constexpr float kTiltDegrees = 15.0f;
constexpr float kTiltBeatsPerRadian = 8.0f;
constexpr float kSpinDegreesPerMeasure = 90.0f;
constexpr float kSpinReverseSteps = 32.0f;
constexpr float kDistanceExponent = 0.9f;
constexpr float kDistanceExponentLudicrous = 0.825f;
constexpr float kTwistExponent = 1.8f;
constexpr float kTwistRadians = 0.005f;
constexpr float kPlayerRimDistance = 2.0f;
constexpr float kFlashSides = 4.0f;

// The camera looks at the field from low down during a round and from a little above in menus.
bool IsFieldLevel(GameState state) {
    return state == GameState::Tutorial || state == GameState::Playing || state == GameState::PreGameOver ||
           state == GameState::PreCoinReward || state == GameState::CoinReward;
}

bool ShowsPlayer(GameState state) {
    return state == GameState::Tutorial || state == GameState::Playing || state == GameState::PreGameOver ||
           state == GameState::GameOver || state == GameState::Congratulations;
}

float Fraction(float x) {
    return x - std::floor(x);
}

void MoveCamera(Game& game, float beats, float delta) {
    const GameState state = game.m_gameState;
    const float base = state == GameState::GameOver ? kCameraDepthGameOver : kCameraDepthMenus;
    float z = base + Fraction(beats) * kCameraRecedePerBeat + std::sin(2.0f * kPi * beats) * kCameraSway;
    const float y = IsFieldLevel(state) ? 0.0f : kCameraHeightMenus;
    if (state == GameState::Congratulations) z += kCongratulationsPullPerSecond * game.m_stateTimer;

    Vec3& position = game.mainCameraComponent->position;
    if (state == GameState::GameOver || state == GameState::Congratulations) {
        const float f = std::fmin(kCameraEasePerSecond * delta, 1.0f);
        position.y += (y - position.y) * f;
        position.z += (z - position.z) * f;
    } else {
        position.y = y;
        position.z = z;
    }
}

void TumbleMesh(Game& game, float beats, float delta) {
    float angle = 0.0f;
    if (game.m_gameState == GameState::Tutorial) {
        game.m_meshRoll = 0.0f;
    } else {
        const float spin = delta * kSpinDegreesPerMeasure / game.m_musicMeasureTime;
        const float half = std::floor(game.m_timer / (kSpinReverseSteps * game.m_musicSixteenthTime));
        game.m_meshRoll += std::fmod(half, 2.0f) == 0.0f ? spin : -spin;
        angle = beats / kTiltBeatsPerRadian;
    }
    game.meshFilter->localEulerDegrees = {kTiltDegrees * std::cos(angle), kTiltDegrees * std::sin(angle),
                                          game.m_meshRoll + 180.0f * std::cos(angle)};
}

}  // namespace

void Game::UpdateCameraAndTumble() {
    // With fewer flashes the camera neither pulses with the beat nor sways, and the field does not
    // tumble: both stand as they do at the round's first frame.
    const float beats = m_fewerFlashes ? 0.0f : m_timer / m_cameraSizeLerpTime;
    const float delta = m_platform.time.DeltaTime();
    MoveCamera(*this, beats, delta);
    TumbleMesh(*this, beats, m_fewerFlashes ? 0.0f : delta);
}

// A shape `slot` steps ahead, D = slot - frac(position) away. Far shapes shrink with a power of
// their distance (more steeply on the last stage) and, from the third stage on, twist into a swirl
// that is zero at the player's rim. When the player is shown a shape vanishes at its rim; in the
// menus the shapes shrink into the centre.
void Game::DrawTrackShape(int slot, int trackIndex, int sides, float trackPosition) {
    ZORBLENT_ASSERT(trackIndex >= 0 && static_cast<std::size_t>(trackIndex) < m_trackShapeIndex.size());
    const float distance = static_cast<float>(slot) - Fraction(trackPosition);
    if (ShowsPlayer(m_gameState) && distance <= kPlayerRimDistance) return;
    float radius = distance;
    float rotation = 0.0f;
    if (distance > kPlayerRimDistance) {
        const float exponent = m_difficulty == Difficulty::Ludicrous ? kDistanceExponentLudicrous : kDistanceExponent;
        radius = std::pow(distance - 1.0f, exponent) + 1.0f;
        if (m_difficulty >= Difficulty::Hard) {
            const float swing = std::sin(kPi * m_timer / m_musicMeasureTime);
            rotation = std::pow(distance - kPlayerRimDistance, kTwistExponent) * swing * kTwistRadians;
        }
    }
    const Color color =
        GetPolygonColor(trackPosition, trackIndex, m_trackShapeIndex[static_cast<std::size_t>(trackIndex)]);
    DrawPolygon(static_cast<float>(sides), radius, rotation, 0.0f, color);
}

void Game::DrawPlayer() {
    if (!ShowsPlayer(m_gameState)) return;
    const float sides = m_playerSides;
    const bool spinning = m_gameState == GameState::PreGameOver || m_gameState == GameState::GameOver;
    const float rotation = spinning ? kPi * m_stateTimer : 0.0f;
    DrawPolygon(sides, m_playerRadiusOuter, rotation, 0.0f, m_playerRadiusOuterColor);
    DrawPolygon(sides, m_playerRadiusInner, rotation, 0.0f, m_playerRadiusInnerColor);
    if (IsPlayerForcedToMaxSides()) {
        const Color ring = BeatColor(static_cast<int>(m_timer / m_musicBeatTime));
        DrawPolygon(sides, m_playerRadiusInnerLastPolygon, rotation, 0.0f, ring);
    }
    // The better the match, the larger the white core; it darkens to black within a beat.
    const float sinceMatch = m_timer - m_lastPlayerPolygonTime;
    if (m_gameState == GameState::Playing && sinceMatch < m_musicBeatTime) {
        const float tolerance = m_playerPolygonDeltaTolerance;
        const float radius = m_playerRadiusInnerLastPolygon * (tolerance - m_lastPlayerPolygonDelta) / tolerance;
        const Color core = Lerp(m_playerRadiusOuterColor, m_playerRadiusInnerColor, sinceMatch / m_musicBeatTime);
        DrawPolygon(sides, radius, rotation, 0.0f, core);
    }
}

// The white flash of a miss or a purchase; left out with fewer flashes.
void Game::DrawFlash() {
    if (m_fewerFlashes || m_platform.time.FrameClock() - m_flashTimer >= m_flashDuration) return;
    DrawPolygon(kFlashSides, m_flashRadius, 0.0f, 0.0f, Color::White());
}

}  // namespace zorblent
