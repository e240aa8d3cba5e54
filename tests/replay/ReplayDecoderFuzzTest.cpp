// The decoder's fuzz target, run on a fixed, bounded set of mutations of a real replay in both of
// its input modes (whole files, and bodies put behind a valid header). The target aborts on any
// decoder fault; the sanitizer build catches bad reads.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/round/RoundScenario.h"

// Records one short autoplayed round, builds two seed inputs from its replay and feeds edited
// copies of them to the fuzz target. The first byte of an input picks the mode, 0 for a whole file
// and 1 for an unpacked body, so no edit touches it. Both seeds must first pass unedited; after
// that only a crash or an abort can fail the test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace zorblent {
namespace {

class DecoderFuzz : public RoundScenario {
protected:
    std::vector<std::uint8_t> RealReplay() {
        Boot(2);
        SetProgress(100.0f);
        StartRound(Difficulty::Medium);
        AutoplaySettings settings;
        settings.missAfterSeconds = 3.0f;
        Autoplay bot(settings);
        // The stop condition never holds: the miss set for 3 seconds ends the round and keeps the
        // replay short.
        Autoplayed(bot, [] { return false; });
        return host->rounds().LastReplay();
    }
};

std::vector<std::uint8_t> Body(const std::vector<std::uint8_t>& file) {
    // Bytes 10 to 13 hold the unpacked size, low byte first, and the packed body starts at 14, so
    // the file must be longer than that.
    const std::uint32_t size = std::uint32_t{file[10]} | (std::uint32_t{file[11]} << 8) |
                               (std::uint32_t{file[12]} << 16) | (std::uint32_t{file[13]} << 24);
    std::vector<std::uint8_t> body(size);
    uLongf unpacked = size;
    EXPECT_EQ(uncompress(body.data(), &unpacked, file.data() + 14, static_cast<uLong>(file.size() - 14)), Z_OK);
    return body;
}

void Mutate(std::vector<std::uint8_t>& bytes, std::mt19937& random) {
    const int edits = std::uniform_int_distribution<int>(1, 6)(random);
    for (int e = 0; e < edits && bytes.size() > 1; ++e) {
        // Drawing from 1 spares the mode byte, and the loop ends at one byte left, where the range
        // 1 to size - 1 would be empty.
        const std::size_t at = std::uniform_int_distribution<std::size_t>(1, bytes.size() - 1)(random);
        switch (random() % 5) {
            case 0:
                bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            case 1:
                bytes[at] = static_cast<std::uint8_t>(random());
                break;
            case 2:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random()));
                break;
            case 3:
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default:
                bytes.resize(at);
                break;
        }
    }
}

TEST_F(DecoderFuzz, SurvivesMutationsOfARealReplay) {
    const std::vector<std::uint8_t> file = RealReplay();
    ASSERT_FALSE(file.empty());
    std::vector<std::uint8_t> asFile = {0};
    asFile.insert(asFile.end(), file.begin(), file.end());
    std::vector<std::uint8_t> asBody = {1};
    const std::vector<std::uint8_t> body = Body(file);
    asBody.insert(asBody.end(), body.begin(), body.end());
    ASSERT_EQ(LLVMFuzzerTestOneInput(asFile.data(), asFile.size()), 0);
    ASSERT_EQ(LLVMFuzzerTestOneInput(asBody.data(), asBody.size()), 0);

    std::mt19937 random(15);
    constexpr int kMutations = 20000;
    for (int i = 0; i < kMutations; ++i) {
        // A fresh copy each time, so edits do not pile up. One in four (5000 of 20000) edits the
        // packed file, where zlib's checksum stops most changes; the rest edit the body itself and
        // get past the unpacking.
        std::vector<std::uint8_t> input = i % 4 == 0 ? asFile : asBody;
        Mutate(input, random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
}

}  // namespace
}  // namespace zorblent
