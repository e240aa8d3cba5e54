/*
 * Picks a thread count from the display's pixels and keeps its own choice in the environment only
 * from Choose to Release.
 */
#include "hosts/desktop/SoftwareRasteriser.h"

#include <algorithm>
#include <cstdlib>

namespace zorblent {

namespace {

constexpr const char* kVariable = "LP_NUM_THREADS";

}  // namespace

int SoftwareRasteriserThreads::ThreadsFor(long displayPixels, int cores) {
    if (displayPixels <= kMainThreadPixels) return 0;
    // Rounds up: 3840x2160 is 8,294,400 pixels, so 5 threads, or 4 on a 4-core machine.
    const long wanted = (displayPixels + kPixelsPerThread - 1) / kPixelsPerThread;
    return static_cast<int>(std::clamp(wanted, 1L, static_cast<long>(std::max(cores, 1))));
}

void SoftwareRasteriserThreads::Choose(long displayPixels, int cores) {
    if (const char* set = std::getenv(kVariable)) {
        m_note = std::string(set) + ", from " + kVariable;
        return;
    }
    const std::string threads = std::to_string(ThreadsFor(displayPixels, cores));
    m_set = setenv(kVariable, threads.c_str(), 0) == 0;
    m_note = threads + ", chosen for the display";
}

void SoftwareRasteriserThreads::Release() {
    // A value the player set leaves m_set false and so survives.
    if (m_set) unsetenv(kVariable);
    m_set = false;
}

}  // namespace zorblent
