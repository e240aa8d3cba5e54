// Keeps the loop at the game's frame-rate target. With vsync at a refresh rate near the target the
// swap already paces the loop and the pacer only measures; when the swap does not wait (no vsync,
// a virtual display) or the display refreshes faster than the target, the pacer waits until each
// frame's time.
//
// The wait watches for input: the events that come meanwhile are handed on as they arrive, and a
// press (a key, a mouse button, a finger) ends the wait, so the frame that shows it starts at once
// instead of at its time. A press then reaches the screen in one frame's work, not in the rest of
// the wait plus that work; the next frame is due a whole frame after the early one.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace zorblent {

class FramePacer {
public:
    // `vsync` tells whether the swap interval could be set; `refreshHz` is 0 when unknown.
    void Start(bool vsync, int refreshHz);
    // After the swap: waits as needed to hold `targetFps`, calling `handle(const SDL_Event&)` for
    // each event that arrives meanwhile.
    template <typename Handle>
    void WaitForFrame(int targetFps, Handle&& handle) {
        const double due = EndFrame(targetFps);
        SDL_Event event;
        for (double left = due - Now(); left > 0.0; left = due - Now()) {
            const int ms = static_cast<int>(left * 1e3);
            if (ms < 1) {
                Sleep(left);  // the last part of a millisecond, which SDL's wait cannot time
                break;
            }
            if (SDL_WaitEventTimeout(&event, ms) == 0) continue;
            handle(static_cast<const SDL_Event&>(event));
            if (IsPress(event)) {
                StartEarly();
                break;
            }
        }
    }
    bool Limiting() const { return m_limiting; }

    static bool IsPress(const SDL_Event& event);

private:
    // The time the next frame is due (now when the swap paces the loop).
    double EndFrame(int targetFps);
    void StartEarly();
    static double Now();
    static void Sleep(double seconds);
    bool m_vsync = false;
    int m_refreshHz = 0;
    bool m_limiting = false;
    double m_deadline = 0.0;
    double m_lastEnd = 0.0;
    double m_averageInterval = 0.0;
    int m_frames = 0;
};

}  // namespace zorblent
