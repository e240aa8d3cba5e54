#include "engine/audio/ClipCache.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <span>

#include "engine/audio/MusicStream.h"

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

// Whether the open kept file is a good one for `key`, read through in blocks without holding it.
bool CheckKept(ByteReader& file, const ClipCacheKey& key, std::string* problem) {
    constexpr std::size_t kBlockBytes = 256 * 1024;
    ClipCacheDecoder decoder(key, nullptr);
    const auto buffer = std::make_unique<char[]>(kBlockBytes);
    for (std::uint64_t at = 0; at < file.Size();) {
        const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockBytes, file.Size() - at));
        if (!file.ReadAt(at, std::span<char>(buffer.get(), take), problem)) return false;
        if (!decoder.Add(std::string_view(buffer.get(), take))) break;
        at += take;
    }
    return decoder.Finish(problem);
}

ClipData Streamed(std::unique_ptr<ByteReader> file, const std::string& entry, const ClipCacheKey& key,
                  const ClipCacheReport& report) {
    ClipData streamed;
    streamed.frames = key.frames;
    streamed.stream = std::make_shared<MusicStream>(std::move(file), key.frames, key.loops, entry, report);
    return streamed;
}

// The clip played from its open kept file, when that is a good one; a bad one is removed and told,
// as ReadKept does.
bool StreamKept(std::unique_ptr<ByteReader> file, ByteStore& store, const std::string& entry, const ClipCacheKey& key,
                const ClipCacheReport& report, ClipData* streamed) {
    std::string problem;
    if (!CheckKept(*file, key, &problem)) {
        file.reset();
        store.Remove(entry);
        if (report) report(entry + ": " + problem + "; made again");
        return false;
    }
    *streamed = Streamed(std::move(file), entry, key, report);
    return true;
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
    // A store that can hold its entry open plays the clip from it; one that cannot hands it whole.
    ClipData kept;
    if (std::unique_ptr<ByteReader> file = store.OpenReader(entry)) {
        if (StreamKept(std::move(file), store, entry, key, report, &kept)) return kept;
    } else if (ReadKept(store, entry, key, report, &kept)) {
        return kept;
    }
    ClipData made = recipe.make();
    const auto frames = static_cast<std::size_t>(recipe.frames);
    if (made.frames == recipe.frames && made.left.size() == frames && made.right.size() == frames) {
        Keep(store, entry, key, report, made);
        // Once kept, the made samples go and the clip plays from the file like any kept one.
        if (std::unique_ptr<ByteReader> file = store.OpenReader(entry))
            return Streamed(std::move(file), entry, key, report);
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
