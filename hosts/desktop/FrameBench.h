// zorblent --bench-frames N: lets the game settle, then measures N frames and prints the CPU time
// per frame of the game step and of the rendering (main thread, drawing and the swap), each as
// median and 99th percentile, the whole process's CPU per frame (every thread: the driver's
// rasteriser, audio, loading), the time from the launch to the first drawn frame and the peak
// resident memory, so one command gives every figure of the performance notes.
//
// The frames are those of a round of the first stage played by the autoplayer: the bench drives
// the host as a player would (the start buttons tapped, the autoplayer's touches pushed as touch
// events, see DriveScript) and measures once the round has run for a second with no sound still
// being made in the background.
#pragma once

#include <vector>

#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DriveScript.h"

namespace zorblent {

class FrameBench : public HostHooks {
public:
    explicit FrameBench(int frames);
    void BeforeFrame(DesktopHost& host) override;
    void AfterRender(DesktopHost& host) override { m_drive.AfterRender(host); }
    void AfterFrame(DesktopHost& host) override;
    // Prints the figures; false when the round could not be reached or measured.
    bool Report(DesktopHost& host) const;

private:
    enum class Phase { Starting, Settling, Measuring, Done };
    bool Settled(DesktopHost& host);

    DriveScript m_drive;
    int m_frames;
    Phase m_phase = Phase::Starting;
    int m_settleFrames = 0;
    long m_warmUpFrames = 0;
    std::vector<double> m_tick, m_render, m_process, m_wall;
    long m_framesOutOfRound = 0;
    double m_firstFrameSeconds = -1.0;
    double m_lastWall = 0.0, m_lastProcess = 0.0;
    double m_processBefore = 0.0, m_wallBefore = 0.0;  // CPU and time before the measured frames
};

}  // namespace zorblent
