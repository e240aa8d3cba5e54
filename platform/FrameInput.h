// Everything the game reads from the world in one frame, gathered by the host into one snapshot
// before Tick. Recording a run means recording these snapshots (and the events between frames);
// replaying them reproduces the run exactly, because the game reads nothing else that changes.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Math.h"

namespace zorblent {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // pixels, origin at the bottom left of the screen
    TouchPhase phase = TouchPhase::Began;
};

// The keys the game reads. Bit positions in the held / went-down masks.
enum class Key : std::uint8_t { Space, Return, Escape, A, D, G, U, F, C, LeftArrow, RightArrow, Count };

// The longest frame the game is ever handed: a host caps a longer gap (a stall, a debugger stop)
// at this, so the round clock never leaps past shapes. A delta beyond it comes from no real frame.
// A third of a second, cut to a whole number of the frame clock's steps (FrameClockGrid.h).
inline constexpr float kMaxFrameDelta = 5461.0f / 16384.0f;

struct FrameInput {
    static constexpr int kMaxTouches = 10;

    float unscaledDeltaTime = 0.0f;  // seconds the last frame took, before the time scale
    double realTimeSinceStartup = 0.0;
    std::uint32_t tickCount = 0;  // the system's millisecond tick count
    int screenWidth = 1080;
    int screenHeight = 1920;
    // The screen's unsafe borders (notch, rounded corners) in pixels; the host derives the game's
    // canvas placement from them and the screen size, so they travel with the snapshot.
    float safeLeft = 0.0f;
    float safeRight = 0.0f;
    float safeTop = 0.0f;
    float safeBottom = 0.0f;

    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;

    std::uint32_t keysHeld = 0;
    std::uint32_t keysDown = 0;
    // The keyboard's first key to go down since the last frame, whatever the game reads it as, by
    // its USB HID usage (0: none): the key a player binds to an action on the keys screen.
    int keyCodeDown = 0;

    bool KeyHeld(Key k) const { return (keysHeld >> static_cast<unsigned>(k)) & 1u; }
    bool KeyDown(Key k) const { return (keysDown >> static_cast<unsigned>(k)) & 1u; }
    void SetKey(Key k, bool held, bool down) {
        const std::uint32_t bit = 1u << static_cast<unsigned>(k);
        keysHeld = held ? (keysHeld | bit) : (keysHeld & ~bit);
        keysDown = down ? (keysDown | bit) : (keysDown & ~bit);
    }
    void AddTouch(const Touch& t) {
        if (touchCount < kMaxTouches) touches[static_cast<std::size_t>(touchCount++)] = t;
    }
};

// The game's view of time. The host hands it each frame's snapshot; the game sets the time scale
// (0 while paused) and the frame-rate target. The frame delta and the frame clock are scaled, the
// real-time clock is not.
class Time {
public:
    void BeginFrame(const FrameInput& input) {
        m_input = input;
        m_deltaTime = input.unscaledDeltaTime * m_timeScale;
        m_time += static_cast<double>(m_deltaTime);
    }

    const FrameInput& Input() const { return m_input; }
    float DeltaTime() const { return m_deltaTime; }
    float FrameClock() const { return static_cast<float>(m_time); }
    double FrameClockPrecise() const { return m_time; }
    // Where a replayed round's frame clock stood as the round began.
    void SetFrameClock(double seconds) { m_time = seconds; }
    float RealTimeSinceStartup() const { return static_cast<float>(m_input.realTimeSinceStartup); }
    std::uint32_t TickCount() const { return m_input.tickCount; }

    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale; }
    int TargetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

private:
    FrameInput m_input;
    float m_deltaTime = 0.0f;
    double m_time = 0.0;
    float m_timeScale = 1.0f;
    int m_targetFrameRate = 60;
};

}  // namespace zorblent
