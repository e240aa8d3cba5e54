// Made themes kept between runs: a kept clip plays back sample for sample as made, and a kept file
// that is damaged, cut short or made for another synthesiser or recipe is never played: the clip is
// made again, the problem told, and the file replaced with a good one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/audio/ClipCache.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MusicStream.h"
#include "engine/audio/synth/SynthRecipes.h"
#include "engine/audio/synth/ThemeCacheKey.h"
#include "engine/storage/FolderByteStore.h"
#include "tests/support/MemoryByteStore.h"

namespace zorblent {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFrames = 4000;
const ClipCacheKey kKey{7, 0x1234'5678'9ABC'DEF0ull, kFrames, true};

// A small clip with a different sample everywhere, so that a misplaced byte shows.
ClipData SmallClip() {
    ClipData clip;
    clip.frames = kFrames;
    for (std::int64_t i = 0; i < kFrames; ++i) {
        clip.left.push_back(static_cast<std::int16_t>(i * 7 - 14000));
        clip.right.push_back(static_cast<std::int16_t>(-i * 5 + 9000));
    }
    return clip;
}

class ClipCacheTest : public ::testing::Test {
protected:
    // Makes the clip through the cache; counts how often the recipe itself had to make it.
    ClipData Make(const ClipCacheKey& key = kKey) {
        const ClipRecipe recipe = CachedRecipe(
            ClipRecipe{kFrames,
                       [this] {
                           ++made;
                           return SmallClip();
                       }},
            store, "small.clip", [key] { return key; }, [this](const std::string& line) { reports.push_back(line); });
        return recipe.make();
    }

    MemoryByteStore store;
    int made = 0;
    std::vector<std::string> reports;
};

TEST_F(ClipCacheTest, AKeptClipIsReadBackAsMadeWithoutMakingItAgain) {
    const ClipData first = Make();
    ASSERT_EQ(made, 1);
    ASSERT_EQ(store.entries.count("small.clip"), 1u);
    EXPECT_EQ(store.entries["small.clip"].size(), kClipCacheHeaderBytes + 4 * kFrames);
    const ClipData second = Make();
    EXPECT_EQ(made, 1) << "read from the store";
    EXPECT_EQ(second.frames, kFrames);
    EXPECT_TRUE(second.left == first.left && second.right == first.right);
    EXPECT_TRUE(reports.empty());
}

// Each way a kept file can be wrong: the clip is made again (never the file's samples played), the
// problem is told, and a good file takes the bad one's place.
TEST_F(ClipCacheTest, ADamagedOrStaleEntryIsMadeAgainAndReplaced) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        ClipCacheKey asked;
        const char* told;
    };
    ClipCacheKey otherSynth = kKey, otherRecipe = kKey, otherLength = kKey, notLooping = kKey;
    otherSynth.synthVersion += 1;
    otherRecipe.recipeHash ^= 1;
    otherLength.frames = kFrames / 2;
    notLooping.loops = false;
    const std::vector<Case> cases = {
        {"empty", [](std::string& f) { f.clear(); }, kKey, "shorter than its header"},
        {"header cut", [](std::string& f) { f.resize(kClipCacheHeaderBytes - 1); }, kKey, "shorter than its header"},
        {"samples cut", [](std::string& f) { f.resize(f.size() - 2); }, kKey, "cut short"},
        {"bytes after", [](std::string& f) { f += "xx"; }, kKey, "longer than its samples"},
        {"magic", [](std::string& f) { f[0] = 'X'; }, kKey, "not a clip cache file"},
        {"format", [](std::string& f) { f[8] = 9; }, kKey, "another format"},
        {"flipped sample", [](std::string& f) { f[kClipCacheHeaderBytes + 1001] ^= 0x10; }, kKey, "damaged"},
        {"flipped checksum", [](std::string& f) { f[57] ^= 0x01; }, kKey, "damaged"},
        {"channels", [](std::string& f) { f[28] = 1; }, kKey, "channels"},
        {"sample rate", [](std::string& f) { f[24] ^= 0x01; }, kKey, "sample rate"},
        {"synth version", [](std::string&) {}, otherSynth, "another version of the synthesiser"},
        {"recipe", [](std::string&) {}, otherRecipe, "another recipe"},
        {"loop", [](std::string&) {}, notLooping, "loops otherwise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.entries.clear();
        reports.clear();
        Make();
        c.spoil(store.entries["small.clip"]);
        made = 0;
        const ClipData clip = Make(c.asked);
        EXPECT_EQ(made, 1) << "made again";
        EXPECT_TRUE(clip.left == SmallClip().left && clip.right == SmallClip().right);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(c.told), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("small.clip"), std::string::npos) << reports[0];
        ClipData kept;
        std::string problem;
        ClipCacheKey expected = c.asked;
        expected.frames = kFrames;
        EXPECT_TRUE(DecodeClipCacheFile(store.entries["small.clip"], expected, &kept, &problem)) << problem;
    }
    // A length the recipe does not have is caught too (the file is decoded against the asked length).
    ClipData kept;
    std::string problem;
    Make();
    EXPECT_FALSE(DecodeClipCacheFile(store.entries["small.clip"], otherLength, &kept, &problem));
    EXPECT_EQ(problem, "of another length");
    EXPECT_TRUE(kept.left.empty()) << "nothing is filled in from a file that does not match";
}

TEST_F(ClipCacheTest, AStoreThatCannotKeepOrGiveBackTheClipStillGetsItPlayed) {
    store.refuseWrites = true;
    const ClipData clip = Make();
    EXPECT_EQ(clip.left, SmallClip().left);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("the disk is full"), std::string::npos) << reports[0];
    Make();
    EXPECT_EQ(made, 2) << "nothing was kept, so it is made each time";

    // A kept entry too big to hold in memory is a bad entry like any other.
    store.refuseWrites = false;
    store.throwOnRead = true;
    reports.clear();
    EXPECT_EQ(Make().left, SmallClip().left);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot be read: too big to hold; made again"), std::string::npos) << reports[0];
}

// The key changes when what a theme is made from changes, and each theme has its own.
TEST(ThemeCacheKeyTest, FollowsTheRecipeAndTellsThemesApart) {
    std::vector<std::uint64_t> hashes;
    for (const synth::ThemeInfo& t : synth::kThemes) {
        const ClipCacheKey key = synth::ThemeCacheKey(t.theme);
        EXPECT_EQ(key.synthVersion, synth::kSynthVersion);
        EXPECT_EQ(key.frames, SynthClipRecipe(t.clipId)->frames);
        EXPECT_TRUE(key.loops);
        EXPECT_EQ(key.recipeHash, synth::ThemeCacheKey(t.theme).recipeHash) << "the same every time";
        for (std::uint64_t other : hashes) EXPECT_NE(key.recipeHash, other) << t.clipId;
        hashes.push_back(key.recipeHash);
    }
    const synth::Song song = synth::ThemeSong(synth::Theme::Easy);
    const std::uint64_t base = synth::SongRecipeHash(song);
    const std::vector<std::function<void(synth::Song&)>> changes = {
        [](synth::Song& s) { s.bpm += 1.0f; },
        [](synth::Song& s) { s.delayFeedback *= 0.5f; },
        [](synth::Song& s) { s.tracks[0].gain *= 0.9f; },
        [](synth::Song& s) { s.tracks.back().notes[0].pitch += 1.0f; },
        [](synth::Song& s) { s.tracks.back().notes.pop_back(); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        synth::Song changed = song;
        changes[i](changed);
        EXPECT_NE(synth::SongRecipeHash(changed), base) << "change " << i;
    }
}

// A real theme through the mixer and the folder on disk, as the desktop host plays it: the second
// mixer (a later run) finds it kept and plays the very samples the first one made.
TEST(ThemeCacheOnDiskTest, ASecondRunPlaysTheKeptThemeSampleForSample) {
    const fs::path folder = fs::temp_directory_path() / ("zorblent-cache-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    FolderByteStore folderStore((folder / "music-cache").string());
    std::vector<std::string> reports;
    auto report = [&reports](const std::string& line) { reports.push_back(line); };
    const std::vector<SoundEntry> entries = {{"musicEasy", "musicEasy", true, 1.0f}};
    std::vector<std::int16_t> madeLeft, madeRight;
    for (int run = 0; run < 2; ++run) {
        Mixer mixer(entries, CachedSynthClipRecipes(folderStore, report), LoadMode::Immediate);
        MixerClip* clip = mixer.FindClip("musicEasy");
        ASSERT_NE(clip, nullptr);
        const std::string kept = folderStore.PathOf(ThemeCacheEntry("musicEasy"));
        EXPECT_EQ(fs::exists(kept), run == 1);
        const auto written = run == 1 ? fs::last_write_time(kept) : fs::file_time_type{};
        clip->LoadAudioData();
        ASSERT_EQ(clip->LoadState(), AudioDataLoadState::Loaded);
        std::lock_guard lock(mixer.MixLock());
        // Both runs play the theme from its kept file: the samples are those the file holds.
        ASSERT_NE(clip->Data()->stream, nullptr);
        std::vector<std::int16_t> left(static_cast<std::size_t>(clip->Frames()));
        std::vector<std::int16_t> right(left.size());
        std::string error;
        ASSERT_TRUE(clip->Data()->stream->Read(0, clip->Frames(), left.data(), right.data(), &error)) << error;
        if (run == 0) {
            madeLeft = left;
            madeRight = right;
        } else {
            EXPECT_EQ(fs::last_write_time(kept), written) << "read, not made again";
            EXPECT_TRUE(left == madeLeft && right == madeRight);
        }
    }
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(madeLeft, synth::RenderTheme(synth::Theme::Easy).left) << "the kept theme is the made theme";
    // No temporary file is left beside the kept one.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& f : fs::directory_iterator(folder / "music-cache")) ++files;
    EXPECT_EQ(files, 1u);
    fs::remove_all(folder);
}

// A kept file is read in blocks of whatever size the store hands out: split anywhere (inside the
// header, between the channels, byte by byte), a file decodes as it does whole, good or bad.
TEST(ClipCacheDecoderTest, AFileSplitAnywhereDecodesAsWhole) {
    const std::string good = EncodeClipCacheFile(SmallClip(), kKey);
    const std::vector<std::pair<const char*, std::string>> files = {
        {"good", good},
        {"header cut", good.substr(0, kClipCacheHeaderBytes - 1)},
        {"samples cut", good.substr(0, good.size() - 2)},
        {"bytes after", good + "xx"},
        {"flipped sample",
         [&] {
             std::string f = good;
             f[kClipCacheHeaderBytes + 2 * kFrames + 5] ^= 0x10;  // in the right channel
             return f;
         }()},
    };
    for (const auto& [what, file] : files) {
        ClipData whole;
        std::string wholeProblem;
        const bool wholeOk = DecodeClipCacheFile(file, kKey, &whole, &wholeProblem);
        for (std::size_t block : {std::size_t{1}, std::size_t{3}, kClipCacheHeaderBytes, std::size_t{4097}}) {
            SCOPED_TRACE(std::string(what) + ", blocks of " + std::to_string(block));
            ClipData clip;
            ClipCacheDecoder decoder(kKey, &clip);
            for (std::size_t at = 0; at < file.size(); at += block)
                if (!decoder.Add(std::string_view(file).substr(at, block))) break;
            std::string problem;
            EXPECT_EQ(decoder.Finish(&problem), wholeOk);
            EXPECT_EQ(problem, wholeProblem);
            if (wholeOk) {
                EXPECT_TRUE(clip.left == whole.left && clip.right == whole.right);
            }
        }
    }
}

TEST(FolderByteStoreTest, WritesPiecesAndReadsBlocksOfALargeEntry) {
    const fs::path folder = fs::temp_directory_path() / ("zorblent-blocks-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    FolderByteStore folderStore(folder.string());
    std::string big(700'001, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 131 % 251);
    const std::string_view view = big;
    const std::array<std::string_view, 3> pieces = {view.substr(0, 10), view.substr(10, 500'000), view.substr(500'010)};
    std::string error;
    ASSERT_TRUE(folderStore.WriteBlocks("big.clip", pieces, &error)) << error;
    std::string read;
    int blocks = 0;
    ASSERT_TRUE(folderStore.ReadBlocks("big.clip", [&](std::string_view block) {
        ++blocks;
        read.append(block);
        return true;
    }));
    EXPECT_EQ(read, big);
    EXPECT_GT(blocks, 1) << "never held whole";
    EXPECT_FALSE(folderStore.ReadBlocks("big.clip", [](std::string_view) { return false; })) << "stopped by the reader";
    EXPECT_FALSE(folderStore.ReadBlocks("none.clip", [](std::string_view) { return true; }));
    fs::remove_all(folder);
}

TEST(FolderByteStoreTest, WritesWholeFilesByPlainNamesOnly) {
    const fs::path folder = fs::temp_directory_path() / ("zorblent-store-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    FolderByteStore folderStore((folder / "made-on-first-write").string());
    std::string bytes, error;
    EXPECT_FALSE(folderStore.Read("a.clip", &bytes)) << "nothing kept yet";
    ASSERT_TRUE(folderStore.Write("a.clip", std::string("one\0two", 7), &error)) << error;
    ASSERT_TRUE(folderStore.Read("a.clip", &bytes));
    EXPECT_EQ(bytes, std::string("one\0two", 7));
    ASSERT_TRUE(folderStore.Write("a.clip", "three", &error)) << error;
    ASSERT_TRUE(folderStore.Read("a.clip", &bytes));
    EXPECT_EQ(bytes, "three");
    for (const char* bad : {"", "../escape", "a/b", ".hidden", ".."}) {
        EXPECT_FALSE(folderStore.Write(bad, "x", &error)) << bad;
        EXPECT_FALSE(folderStore.Read(bad, &bytes)) << bad;
    }
    EXPECT_FALSE(fs::exists(folder / "escape"));
    folderStore.Remove("a.clip");
    EXPECT_FALSE(folderStore.Read("a.clip", &bytes));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace zorblent
