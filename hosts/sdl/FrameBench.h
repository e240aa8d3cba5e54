// zorblent --bench-frames N: lets the game settle, then measures N frames and prints the CPU time
// per frame of the game step and of the rendering (main thread, drawing and the swap), each as
// median and 99th percentile, the whole process's CPU per frame (every thread: the driver's
// rasteriser, audio, loading), the time from process start to the first drawn frame and the peak
// resident memory, so one command gives every figure of the performance notes.
//
// Settling means: past the splash screen, with no sound still being made in the background, and a
// few frames more. The frames then run on the welcome screen.
#pragma once

#include <vector>

#include "hosts/sdl/DesktopHost.h"

namespace zorblent {

class FrameBench : public HostHooks {
public:
    explicit FrameBench(int frames);
    void BeforeFrame(DesktopHost& host) override;
    void AfterFrame(DesktopHost& host) override;
    void Report(DesktopHost& host) const;

private:
    enum class Phase { Starting, Settling, Measuring, Done };
    bool Settled(DesktopHost& host);

    int m_frames;
    Phase m_phase = Phase::Starting;
    int m_settleFrames = 0;
    long m_warmUpFrames = 0;
    std::vector<double> m_tick, m_render, m_process, m_wall;
    double m_firstFrameSeconds = -1.0;
    double m_lastWall = 0.0, m_lastProcess = 0.0;
    double m_processBefore = 0.0, m_wallBefore = 0.0;  // CPU and time before the measured frames
};

// Seconds since the process was started by the system (not since main).
double SecondsSinceProcessStart();

}  // namespace zorblent
