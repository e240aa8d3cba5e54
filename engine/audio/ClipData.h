// The samples of a loaded clip, and the recipe that makes them: a clip's length is known before
// its samples exist (the game reads it to wrap the music clock), and the samples are made on a
// background thread when the game asks for them.
//
// Samples are 16-bit PCM, one vector per channel: half the memory of floats (a 64-second theme is
// 11 MB instead of 22), and finer than anything the speakers show. The mixer turns them back into
// floats as it reads them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zorblent {

class MusicStream;

inline constexpr float kPcmFullScale = 32767.0f;

inline std::int16_t ToPcm(float x) {
    return static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * kPcmFullScale));
}
inline float FromPcm(std::int16_t s) {
    return static_cast<float>(s) * (1.0f / kPcmFullScale);
}

struct ClipData {
    std::int64_t frames = 0;
    // `frames` samples each. Empty for a silent clip: it plays (and its position advances) without
    // sound, which is all a test of the game's timing needs.
    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;
    // Set in place of the samples for a clip played from its kept file.
    std::shared_ptr<MusicStream> stream;

    bool Silent() const { return left.empty() && stream == nullptr; }
    // A held sample as the mixer plays it, -1..1; channel 0 is the left.
    float Sample(std::int64_t frame, int channel) const {
        return FromPcm((channel == 0 ? left : right)[static_cast<std::size_t>(frame)]);
    }
};

struct ClipRecipe {
    std::int64_t frames = 0;  // the length the made data will have
    std::function<ClipData()> make;
};

// Finds the recipe of a clip id ("musicEasy", "uiAccept", ...); nothing for an unknown id.
using ClipRecipeLookup = std::function<std::optional<ClipRecipe>(std::string_view clipId)>;

}  // namespace zorblent
