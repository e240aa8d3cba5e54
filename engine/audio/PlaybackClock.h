// How far the listener has got: the output frames an audio device has actually played, as opposed
// to the frames the mixer has handed it (the difference is the device's own buffering). Voices
// report their playback position from this, so the game's music clock follows what is heard.
#pragma once

#include <cstdint>

namespace zorblent {

class PlaybackClock {
public:
    virtual ~PlaybackClock() = default;
    // Frames heard so far, given the frames rendered so far; never more than renderedFrames.
    // Called with the mixer's lock held, from the game thread.
    virtual std::int64_t HeardFrames(std::int64_t renderedFrames) const = 0;
};

}  // namespace zorblent
