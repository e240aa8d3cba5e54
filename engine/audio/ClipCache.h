// Keeps made clips between runs: a recipe wrapped here first looks for its clip in a byte store
// and uses it when it matches the request's key; otherwise (nothing kept, a damaged file, one made
// by another version of the synthesiser) it makes the clip as before and keeps it for next time.
// All of this happens where the recipe is made, on the loader's thread, never on a frame.
#pragma once

#include <functional>
#include <string>

#include "engine/audio/ClipCacheFile.h"
#include "engine/audio/ClipData.h"
#include "engine/storage/ByteStore.h"

namespace zorblent {

// Told one line for each kept clip that could not be used or kept (on the loader's thread).
using ClipCacheReport = std::function<void(const std::string& line)>;

// `key` is asked on the loader's thread each time the clip is made; the recipe's frames are its length.
// The store must outlive the recipe.
ClipRecipe CachedRecipe(ClipRecipe recipe, ByteStore& store, std::string entry, std::function<ClipCacheKey()> key,
                        ClipCacheReport report);

}  // namespace zorblent
