// The clips the game plays, by the ids the scene names: the five stage themes and the ten sounds,
// each made by our synthesiser. The silent recipes give the same clips without sound (lengths
// and all), for runs that need the timing but not the noise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ClipCache.h"
#include "engine/audio/ClipData.h"
#include "platform/Scene.h"

namespace zorblent {

std::optional<ClipRecipe> SynthClipRecipe(std::string_view clipId);
std::optional<ClipRecipe> SilentClipRecipe(std::string_view clipId);
// The synthesised recipes, each theme kept in `cache` once made and read back from it on later
// requests (a theme takes up to a second to make, a kept one a few milliseconds to read); a damaged
// or stale entry is told to `report` and made again. The sounds are quick to make and not kept.
// `cache` must outlive the mixer made with these recipes.
ClipRecipeLookup CachedSynthClipRecipes(ByteStore& cache, ClipCacheReport report);
// The store's name of a theme's kept clip ("musicEasy.clip").
std::string ThemeCacheEntry(std::string_view clipId);

// Every clip id we make, themes first.
std::vector<std::string_view> SynthClipIds();

// The scene's sound list as the game expects it: "soundUIAccept" plays "uiAccept", ...,
// "musicEasy" plays "musicEasy" (looping), ...
std::vector<SoundEntry> StandardSoundEntries();

}  // namespace zorblent
