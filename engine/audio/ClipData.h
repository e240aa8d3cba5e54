// The samples of a loaded clip, and the recipe that makes them: a clip's length is known before
// its samples exist (the game reads it to wrap the music clock), and the samples are made on a
// background thread when the game asks for them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zorblent {

struct ClipData {
    std::int64_t frames = 0;
    // Interleaved stereo, 2 x frames values. Empty for a silent clip: it plays (and its position
    // advances) without sound, which is all a test of the game's timing needs.
    std::vector<float> samples;
};

struct ClipRecipe {
    std::int64_t frames = 0;  // the length the made data will have
    std::function<ClipData()> make;
};

// Finds the recipe of a clip id ("musicEasy", "uiAccept", ...); nothing for an unknown id.
using ClipRecipeLookup = std::function<std::optional<ClipRecipe>(std::string_view clipId)>;

}  // namespace zorblent
