// Keeps the loop at the game's frame-rate target. With vsync at a refresh rate near the target the
// swap already paces the loop and the pacer only measures; when the swap does not wait (no vsync,
// a virtual display) or the display refreshes faster than the target, the pacer sleeps until each
// frame's deadline.
#pragma once

#include <cstdint>

namespace zorblent {

class FramePacer {
public:
    // `vsync` tells whether the swap interval could be set; `refreshHz` is 0 when unknown.
    void Start(bool vsync, int refreshHz);
    // After the swap: sleeps as needed to hold `targetFps`.
    void EndFrame(int targetFps);
    bool Limiting() const { return m_limiting; }

private:
    static double Now();
    bool m_vsync = false;
    int m_refreshHz = 0;
    bool m_limiting = false;
    double m_deadline = 0.0;
    double m_lastEnd = 0.0;
    double m_averageInterval = 0.0;
    int m_frames = 0;
};

}  // namespace zorblent
