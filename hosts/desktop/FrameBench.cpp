/*
 * Runs a measurement in phases from the host's per-frame hooks: the first finished frame starts
 * the settling, an unbroken run of steady frames starts the measuring, and enough samples or too
 * long a wait ends it. BeforeFrame makes these decisions and takes the starting clock readings,
 * while AfterFrame adds one sample to each of the four lists, which therefore stay equally long.
 * The lists hold seconds, and Report turns them into milliseconds.
 */
#include "hosts/desktop/FrameBench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>

#include "hosts/desktop/LaunchClock.h"
namespace zorblent {

namespace {

// Frames of the round before measuring: the track is in view, the glyphs shown are rasterised and
// the driver's shader variants compiled.
constexpr int kSettleFrames = 60;
// The longest wait for the round and the background loads; a bench on a slow machine still measures.
constexpr long kMaxWarmUpFrames = 60 * 60;

// From the welcome screen into a round of the first stage; the tutorial comes first for a new
// player, and the autoplayer plays it too. The last line only keeps the script from ending.
constexpr const char* kToTheRound =
    "until state == Welcome within 30\n"
    "advance 45\n"
    "click welcomeStartPrompt\n"
    "until state == StageSelect within 10\n"
    "advance 45\n"
    "autoplay on\n"
    "click stageSelectStartPrompt\n"
    "until state == Playing within 120\n"
    "advance 2000000000\n";

// Picks the nearest rank from a sorted copy, so the caller's list keeps its frame order. With 100
// samples and p = 0.99, 0.99 * 99 + 0.5 = 98.51 is cut to index 98, the second largest value. An
// empty list gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(index, v.size() - 1)];
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0.0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// This clock does not jump when the system time is set, but its zero point has no meaning here, so
// only differences between two readings are used.
double MonotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Adds up the CPU time of all threads, so the difference over one frame can be larger than the
// frame's wall time when several cores are busy.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void PrintSpread(const char* what, const std::vector<double>& v) {
    std::printf("%s: median %.3f ms, 99th percentile %.3f ms\n", what, Percentile(v, 0.5) * 1e3,
                Percentile(v, 0.99) * 1e3);
}

}  // namespace

FrameBench::FrameBench(int frames) : m_frames(frames) {
    // Room for every sample is taken now, since a list growing during the measured frames would
    // add its copying to their times.
    for (auto* v : {&m_tick, &m_render, &m_process, &m_wall}) v->reserve(static_cast<std::size_t>(frames));
    std::string error;
    if (!m_drive.Use(kToTheRound, "the bench's way to the round", &error))
        std::fprintf(stderr, "zorblent: %s\n", error.c_str());
}

bool FrameBench::Settled(DesktopHost& host) {
    const bool steady = host.session().View().state == GameState::Playing && host.session().mixer().LoadsIdle();
    // A single unsteady frame sets the count back to 0, so the steady frames have to be
    // consecutive: a sound load starting after 59 of them begins the wait anew.
    m_settleFrames = steady ? m_settleFrames + 1 : 0;
    return m_settleFrames >= kSettleFrames;
}

void FrameBench::BeforeFrame(DesktopHost& host) {
    m_drive.BeforeFrame(host);
    // Giving up moves straight to Done, which skips the two tests below and leaves the lists
    // empty; Report then returns false.
    if (m_phase == Phase::Settling && m_warmUpFrames >= kMaxWarmUpFrames) {
        std::fprintf(stderr, "zorblent: the bench did not reach a round in %ld frames\n", m_warmUpFrames);
        m_phase = Phase::Done;
    }
    if (m_phase == Phase::Settling && Settled(host)) {
        m_phase = Phase::Measuring;
        // The baselines are read before the frame that gives the first sample, so that sample
        // covers one frame and not the warm-up. The same CPU reading serves as the total before
        // measuring and as the start of the first difference.
        m_processBefore = m_lastProcess = ProcessCpuSeconds();
        m_wallBefore = SecondsSinceLaunch();
        m_lastWall = MonotonicSeconds();
    }
    // The count is checked before a frame starts: with m_frames at 300, AfterFrame stores sample
    // 300 and the next call here ends the run.
    if (m_phase == Phase::Measuring && static_cast<int>(m_tick.size()) >= m_frames) m_phase = Phase::Done;
    if (m_phase == Phase::Done) host.RequestQuit();
}

void FrameBench::AfterFrame(DesktopHost& host) {
    if (m_phase == Phase::Starting) {
        m_firstFrameSeconds = SecondsSinceLaunch();
        m_phase = Phase::Settling;
    }
    // The first frame, which has just changed the phase to Settling, also passes through here and
    // counts as warm-up.
    if (m_phase != Phase::Measuring) {
        ++m_warmUpFrames;
        return;
    }
    // Frames outside the round still go into the lists; this count only lets Report say how many
    // there were.
    if (host.session().View().state != GameState::Playing) ++m_framesOutOfRound;
    m_tick.push_back(host.LastTickSeconds());
    m_render.push_back(host.LastRenderSeconds());
    const double process = ProcessCpuSeconds(), wall = MonotonicSeconds();
    // Each difference runs from the previous AfterFrame to this one, so it includes what happens
    // between frames, such as waiting, whereas the tick and render values are the host's own
    // timings of those parts.
    m_process.push_back(process - m_lastProcess);
    m_wall.push_back(wall - m_lastWall);
    m_lastProcess = process;
    m_lastWall = wall;
}

bool FrameBench::Report(DesktopHost& host) const {
    if (m_drive.Failed() || m_tick.empty()) {
        std::fprintf(stderr, "zorblent: no round was measured\n");
        return false;
    }
    std::printf("renderer: %s; software rasteriser threads: %s\n", host.window().RendererName().c_str(),
                host.window().RasteriserThreads().c_str());
    const std::string_view state = GameStateName(host.session().View().state);
    std::printf("frames: %zu of an autoplayed round measured at %dx%d pixels, after %ld frames of warm-up",
                m_tick.size(), host.window().PixelWidth(), host.window().PixelHeight(), m_warmUpFrames);
    if (m_framesOutOfRound > 0)
        std::printf(" (%ld of them out of the round: the game is in %.*s)", m_framesOutOfRound,
                    static_cast<int>(state.size()), state.data());
    std::printf("\n");
    PrintSpread("game step CPU per frame", m_tick);
    PrintSpread("rendering CPU per frame (main thread: drawing and swap)", m_render);
    std::printf("whole process CPU per frame (all threads): mean %.3f ms, median %.3f ms, 99th percentile %.3f ms\n",
                Mean(m_process) * 1e3, Percentile(m_process, 0.5) * 1e3, Percentile(m_process, 0.99) * 1e3);
    std::printf("wall time per frame: median %.3f ms\n", Percentile(m_wall, 0.5) * 1e3);
    std::printf("start-up to first drawn frame: %.1f ms (%s)\n", m_firstFrameSeconds * 1e3,
                std::getenv(kLaunchVariable) != nullptr ? "from the launch" : "from the process start, 10 ms steps");
    std::printf("before the measured frames: %.3f s of CPU in %.3f s\n", m_processBefore, m_wallBefore);
    std::printf("peak resident memory: %.1f MB\n", PeakResidentMegabytes());
    return true;
}

}  // namespace zorblent
