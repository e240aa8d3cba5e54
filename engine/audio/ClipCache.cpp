#include "engine/audio/ClipCache.h"

#include <exception>

namespace zorblent {

namespace {

// The kept clip, when there is a good one, read in blocks straight into the clip so that it is
// never held twice. A read or check that throws (a file too big to hold) is a bad entry like any
// other: the cache may only ever save time, never lose the clip.
bool ReadKept(ByteStore& store, const std::string& entry, const ClipCacheKey& key, const ClipCacheReport& report,
              ClipData* kept) {
    std::string problem;
    try {
        ClipCacheDecoder decoder(key, kept);
        bool any = false;
        const bool read = store.ReadBlocks(entry, [&](std::string_view block) {
            any = true;
            return decoder.Add(block);
        });
        if (!read && !any) return false;
        if (decoder.Finish(&problem)) return true;
        if (problem.empty()) problem = "cannot be read";
    } catch (const std::exception& e) {
        problem = std::string("cannot be read: ") + e.what();
    }
    *kept = {};
    // Removed first, so that a write that fails later does not leave it to be read again.
    store.Remove(entry);
    if (report) report(entry + ": " + problem + "; made again");
    return false;
}

void Keep(ByteStore& store, const std::string& entry, const ClipCacheKey& key, const ClipCacheReport& report,
          const ClipData& made) {
    std::string error;
    try {
        std::string header;
        const auto pieces = ClipCacheFilePieces(made, key, &header);
        if (store.WriteBlocks(entry, pieces, &error)) return;
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (report) report(entry + ": cannot keep the made clip: " + error);
}

ClipData MakeThroughCache(const ClipRecipe& recipe, ByteStore& store, const std::string& entry,
                          const std::function<ClipCacheKey()>& keyOf, const ClipCacheReport& report) {
    ClipCacheKey key = keyOf();
    key.frames = recipe.frames;
    ClipData kept;
    if (ReadKept(store, entry, key, report, &kept)) return kept;
    ClipData made = recipe.make();
    const auto frames = static_cast<std::size_t>(recipe.frames);
    if (made.frames == recipe.frames && made.left.size() == frames && made.right.size() == frames)
        Keep(store, entry, key, report, made);
    return made;
}

}  // namespace

ClipRecipe CachedRecipe(ClipRecipe recipe, ByteStore& store, std::string entry, std::function<ClipCacheKey()> key,
                        ClipCacheReport report) {
    const std::int64_t frames = recipe.frames;
    return ClipRecipe{frames,
                      [recipe = std::move(recipe), &store, entry = std::move(entry), key = std::move(key),
                       report = std::move(report)] { return MakeThroughCache(recipe, store, entry, key, report); }};
}

}  // namespace zorblent
