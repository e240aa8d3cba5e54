#include "engine/audio/ClipCache.h"

namespace zorblent {

namespace {

ClipData MakeThroughCache(const ClipRecipe& recipe, ByteStore& store, const std::string& entry,
                          const std::function<ClipCacheKey()>& keyOf, const ClipCacheReport& report) {
    ClipCacheKey key = keyOf();
    key.frames = recipe.frames;
    {
        std::string bytes;
        if (store.Read(entry, &bytes)) {
            ClipData kept;
            std::string problem;
            if (DecodeClipCacheFile(bytes, key, &kept, &problem)) return kept;
            // Removed first, so that a write that fails below does not leave it to be read again.
            store.Remove(entry);
            if (report) report(entry + ": " + problem + "; made again");
        }
    }
    ClipData made = recipe.make();
    const auto frames = static_cast<std::size_t>(recipe.frames);
    if (made.frames == recipe.frames && made.left.size() == frames && made.right.size() == frames) {
        std::string error;
        if (!store.Write(entry, EncodeClipCacheFile(made, key), &error) && report)
            report(entry + ": cannot keep the made clip: " + error);
    }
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
