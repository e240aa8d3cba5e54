/*
 * Decides at the end of each frame when the next one is due. With vsync it begins by measuring a
 * running average of the frame intervals and may switch to limiting, which then lasts until the
 * next Start. While limiting, each deadline is built on the one before it and not on the current
 * time, so small oversleeps do not add up.
 */
#include "hosts/desktop/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zorblent {

namespace {

constexpr int kFramesToJudgeVsync = 30;
constexpr double kFastFactor = 0.85;  // frames this much shorter than the target mean the swap does not wait

}  // namespace

double FramePacer::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void FramePacer::Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool FramePacer::IsPress(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // A held key sends repeats, which would otherwise cut short one wait after another.
            return event.key.repeat == 0;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            return true;
        default:
            return false;
    }
}

void FramePacer::Start(bool vsync, int refreshHz) {
    m_vsync = vsync;
    m_refreshHz = refreshHz;
    m_limiting = !vsync;
    m_lastEnd = m_deadline = Now();
    m_frames = 0;
    m_averageInterval = 0.0;
}

double FramePacer::EndFrame(int targetFps) {
    const double period = 1.0 / static_cast<double>(std::max(targetFps, 1));
    const double now = Now();
    if (!m_limiting) {
        const double interval = now - m_lastEnd;
        m_averageInterval = m_frames == 0 ? interval : m_averageInterval * 0.9 + interval * 0.1;
        ++m_frames;
        // The margin is a twentieth in whole numbers: for a target of 60 it is 3, so a 63 Hz
        // display is left to the swap and a 64 Hz one is limited from the first frame.
        const bool fasterDisplay = m_refreshHz > 0 && m_refreshHz > targetFps + targetFps / 20;
        if (fasterDisplay || (m_frames >= kFramesToJudgeVsync && m_averageInterval < period * kFastFactor)) {
            m_limiting = true;
            m_deadline = now;
        }
    }
    m_lastEnd = now;
    if (!m_limiting) return now;
    m_deadline += period;
    // After a long stall start afresh rather than rushing to catch up.
    if (m_deadline < now - period) m_deadline = now;
    return m_deadline;
}

void FramePacer::StartEarly() {
    m_deadline = Now();
}

}  // namespace zorblent
