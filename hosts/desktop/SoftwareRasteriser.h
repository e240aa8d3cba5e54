// Mesa's software renderer (llvmpipe) starts one rasteriser thread per core unless told otherwise.
// Our frames are small for it: a round at 720x1280 is a few windows' worth of flat-coloured
// pixels, which the main thread draws in a few milliseconds when the frame is flushed, while
// handing every frame to other threads and waking them costs the whole process more than the
// drawing itself (an autoplayed round: 5.0 ms of CPU a frame drawn on the main thread, 7.0 ms
// with one rasteriser thread, 8 ms with two, and more with one per core). Only a display too large
// for one thread to fill at 60 frames a second is given threads, one per kPixelsPerThread.
//
// The choice is made for the display (the largest the window can become), unless the player has
// set LP_NUM_THREADS. Only Mesa's software rasterisers read the variable, so any other driver is
// untouched. It must be set before the first GL call (SDL makes one when the window is created),
// and it is taken out of the environment again once the context exists, so nothing the game
// starts inherits it.
#pragma once

#include <string>

namespace zorblent {

class SoftwareRasteriserThreads {
public:
    // The main thread fills a 1440x2560 window in about 15 ms a frame.
    static constexpr long kMainThreadPixels = 4'000'000;
    static constexpr long kPixelsPerThread = 2'000'000;

    // Sets LP_NUM_THREADS for a display of the given pixels if the player has not.
    void Choose(long displayPixels, int cores);
    // After the context exists: takes our choice out of the environment again.
    void Release();
    // What is in effect, for the logs and the benchmark ("0, chosen for the display").
    const std::string& Note() const { return m_note; }

    // 0: the main thread draws each frame as it is flushed.
    static int ThreadsFor(long displayPixels, int cores);

private:
    bool m_set = false;
    std::string m_note;
};

}  // namespace zorblent
