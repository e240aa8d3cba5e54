/*
 * Times a fixed number of frames of the desktop host and prints the figures. BeforeFrame asks the
 * host to quit once enough samples are stored, AfterRender adds one sample per frame to three
 * lists of equal length, and Report sums them up as medians and percentiles. The first rendered
 * frame is kept apart as the start-up time and only starts the wall clock for the next.
 */
#include "hosts/sdl/FrameBench.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace zorblent {

namespace {

// Picks the sample nearest the rank instead of interpolating: with 4 values and p 0.5 the index is
// 0.5 * 3 + 0.5 = 2, the upper of the middle pair. Takes a copy, so sorting leaves the caller's
// samples in frame order.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(index, v.size() - 1)];
}

double MonotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counts the CPU time of all threads together, so it can exceed the wall time.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

double SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; uptime is in seconds.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may itself hold spaces or
    // parentheses, so counting starts after the last one.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Skipping ") " puts the stream at field 3; the loop then leaves field 22 in the string.
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    // For example, 5000 ticks at 100 a second is 50 s after boot; with an uptime of 52 s the
    // process is 2 s old.
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    double uptime = 0.0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - started;
}

FrameBench::FrameBench(int frames) : m_frames(frames) {
    // Reserved up front so that storing samples does not reallocate during the measured frames.
    m_tick.reserve(static_cast<std::size_t>(frames));
    m_render.reserve(static_cast<std::size_t>(frames));
    m_wall.reserve(static_cast<std::size_t>(frames));
}

void FrameBench::BeforeFrame(DesktopHost& host) {
    // For 10 frames this asks to quit after eleven renders, as the first stores no sample.
    if (static_cast<int>(m_tick.size()) >= m_frames) host.RequestQuit();
}

void FrameBench::AfterRender(DesktopHost& host) {
    if (m_firstFrameSeconds < 0.0) {
        m_firstFrameSeconds = SecondsSinceProcessStart();
        m_lastWall = MonotonicSeconds();
        return;  // the first frame rasterises every glyph in view; it is start-up, not a frame
    }
    m_tick.push_back(host.LastTickSeconds());
    m_render.push_back(host.LastRenderSeconds());
    const double now = MonotonicSeconds();
    // Measured from the end of one render to the end of the next, so it includes any waiting
    // between frames.
    m_wall.push_back(now - m_lastWall);
    m_lastWall = now;
}

void FrameBench::Report(DesktopHost& host) const {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("frames: %zu at %dx%d pixels\n", m_tick.size(), host.window().PixelWidth(), host.window().PixelHeight());
    std::printf("game step CPU per frame: median %.3f ms, 99th percentile %.3f ms\n", Percentile(m_tick, 0.5) * 1e3,
                Percentile(m_tick, 0.99) * 1e3);
    std::printf("rendering CPU per frame: median %.3f ms, 99th percentile %.3f ms\n", Percentile(m_render, 0.5) * 1e3,
                Percentile(m_render, 0.99) * 1e3);
    std::printf("wall time per frame: median %.3f ms\n", Percentile(m_wall, 0.5) * 1e3);
    std::printf("whole process CPU: %.3f s over %.3f s since start\n", ProcessCpuSeconds(), SecondsSinceProcessStart());
    std::printf("start-up to first drawn frame: %.1f ms\n", m_firstFrameSeconds * 1e3);
    // Linux gives ru_maxrss in kilobytes, hence the single division.
    std::printf("peak resident memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
}

}  // namespace zorblent
