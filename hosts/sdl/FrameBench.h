// zorblent --bench-frames N: runs N frames without waiting for the display and prints the CPU time
// per frame of the game step and of the rendering, each as median and 99th percentile, with the
// time from process start to the first drawn frame and the peak resident memory. A round is played
// by the autoplay once there is one; until then the frames run through the menus.
#pragma once

#include <vector>

#include "hosts/sdl/DesktopHost.h"

namespace zorblent {

class FrameBench : public HostHooks {
public:
    explicit FrameBench(int frames);
    void BeforeFrame(DesktopHost& host) override;
    void AfterRender(DesktopHost& host) override;
    void Report(DesktopHost& host) const;

private:
    int m_frames;
    std::vector<double> m_tick, m_render, m_wall;
    double m_firstFrameSeconds = -1.0;
    double m_lastWall = 0.0;
};

// Seconds since the process was started by the system (not since main).
double SecondsSinceProcessStart();

}  // namespace zorblent
