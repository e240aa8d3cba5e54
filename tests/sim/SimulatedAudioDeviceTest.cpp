// The sim's audio device hears a host's stall or an edited script's delta as at most a second: it
// never renders hours of audio in one frame, and a delta that is no duration at all is heard as none.
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/audio/synth/SynthRecipes.h"

namespace zorblent {
namespace {

TEST(SimulatedAudioDevice, AFrameIsHeardAsAtMostASecond) {
    Mixer mixer({{"music", "musicEasy", true, 1.0f}}, &SilentClipRecipe, LoadMode::Immediate);
    const struct {
        double seconds;
        std::int64_t heard;
    } cases[] = {{0.5, kAudioSampleRate / 2},
                 {3600.0, kAudioSampleRate},
                 {1.0e300, kAudioSampleRate},
                 {std::numeric_limits<double>::infinity(), kAudioSampleRate},
                 {std::numeric_limits<double>::quiet_NaN(), 0},
                 {-5.0, 0}};
    for (const auto& c : cases) {
        SimulatedAudioDevice device(mixer);
        device.AdvanceSeconds(c.seconds);
        EXPECT_EQ(device.Heard(), c.heard) << c.seconds;
    }
}

}  // namespace
}  // namespace zorblent
