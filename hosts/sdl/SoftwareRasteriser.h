// Mesa's software renderer (llvmpipe) starts one rasteriser thread per core unless told otherwise.
// Our frames are small for it: a few hundred thousand shaded pixels, which one thread draws in a
// few milliseconds, while waking fifteen threads and splitting every frame into their tiles costs
// the whole process more CPU than the drawing itself (at 720x1280: 7.5 ms a frame against 4.1 ms
// with one thread). So unless the player has set LP_NUM_THREADS, we ask for one thread per
// kPixelsPerThread of the display (the largest the window can become), at least one.
//
// Only Mesa's software rasterisers read the variable, so any other driver is untouched. It must be
// set before the first GL call (SDL makes one when the window is created), and it is taken out of
// the environment again once the context exists, so nothing the game starts inherits it.
#pragma once

#include <string>

namespace zorblent {

class SoftwareRasteriserThreads {
public:
    // One thread keeps 60 frames a second on a 1440x2560 window with time to spare.
    static constexpr long kPixelsPerThread = 2'500'000;

    // Sets LP_NUM_THREADS for a display of the given pixels if the player has not.
    void Choose(long displayPixels, int cores);
    // After the context exists: takes our choice out of the environment again.
    void Release();
    // What is in effect, for the logs and the benchmark ("1, chosen" or "4, from LP_NUM_THREADS").
    const std::string& Note() const { return m_note; }

    static int ThreadsFor(long displayPixels, int cores);

private:
    bool m_set = false;
    std::string m_note;
};

}  // namespace zorblent
