// What a kept theme must match to be played instead of made: the synthesiser's version and a hash
// of the theme's recipe (its tempo, length, effects, and every track's notes and levels).
//
// The hash sees the notes and the mix, but not how each instrument or drum sounds (that is code, in
// the renderers): bump kSynthVersion by hand whenever a change to the synthesiser (an instrument,
// a drum, the echo, the master stage, the loudness target, the PCM conversion) could change any
// theme's samples, so that every player's kept themes are made again.
#pragma once

#include <cstdint>

#include "engine/audio/ClipCacheFile.h"
#include "engine/audio/synth/Song.h"
#include "engine/audio/synth/Themes.h"

namespace zorblent::synth {

inline constexpr std::uint32_t kSynthVersion = 1;

// 64-bit FNV-1a over the song's data, floats by their bits.
std::uint64_t SongRecipeHash(const Song& song);
ClipCacheKey ThemeCacheKey(Theme theme);

}  // namespace zorblent::synth
