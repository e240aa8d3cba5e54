// The native build packs replays with zlib and the web build with stb: each must read the other's
// stream, and both must refuse a damaged one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/replay/RoundReplay.h"
#include "engine/replay/ZlibStream.h"
#include "replay/ReplayCheck.h"
#include "tests/support/ShippedReplayAssets.h"

namespace zorblent {
namespace {

// Unpacks the kept replay's body and packs it again with both codecs, each result being read by
// both, which makes four pairs. The second test puts an stb-packed body behind the kept file's own
// header and plays both files to compare their end states. All of it rests on the kept file being
// readable and at least as long as its header.
constexpr std::size_t kHeaderBytes = 14;

std::vector<std::uint8_t> ReadKept() {
    std::ifstream file(ZORBLENT_REPLAY_DATA_DIR "/hard-20s.zrp", std::ios::binary);
    // Stream buffer iterators take the raw bytes; formatted reading would skip those that look
    // like white space.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::uint32_t BodySize(const std::vector<std::uint8_t>& file) {
    std::uint32_t size = 0;
    // The size is stored low byte first: bytes 0x10 0x27 0 0 give 16 + 39 * 256 = 10000.
    for (int i = 0; i < 4; ++i) size |= std::uint32_t{file[10 + static_cast<std::size_t>(i)]} << (8 * i);
    return size;
}

std::vector<std::uint8_t> KeptBody() {
    const std::vector<std::uint8_t> file = ReadKept();
    std::vector<std::uint8_t> body(BodySize(file));
    EXPECT_TRUE(InflateWithZlib(std::span(file).subspan(kHeaderBytes), body));
    return body;
}

using Deflate = std::vector<std::uint8_t> (*)(std::span<const std::uint8_t>);
using Inflate = bool (*)(std::span<const std::uint8_t>, std::span<std::uint8_t>);

struct Codec {
    const char* name;
    Deflate deflate;
    Inflate inflate;
};
const Codec kCodecs[] = {{"zlib", &DeflateWithZlib, &InflateWithZlib}, {"stb", &DeflateWithStb, &InflateWithStb}};

TEST(ZlibStream, EachCodecReadsTheOthersStreamAndRefusesADamagedOne) {
    const std::vector<std::uint8_t> body = KeptBody();
    ASSERT_GT(body.size(), 1000u);
    for (const Codec& writer : kCodecs) {
        const std::vector<std::uint8_t> packed = writer.deflate(body);
        ASSERT_FALSE(packed.empty()) << writer.name;
        for (const Codec& reader : kCodecs) {
            SCOPED_TRACE(std::string(writer.name) + " read by " + reader.name);
            std::vector<std::uint8_t> out(body.size());
            EXPECT_TRUE(reader.inflate(packed, out));
            EXPECT_EQ(out, body);
            // The unpacked size must match exactly: a buffer one byte too long is refused just as
            // one too short is, so a wrong size in a header cannot pass unnoticed.
            std::vector<std::uint8_t> longer(body.size() + 1);
            EXPECT_FALSE(reader.inflate(packed, longer)) << "a size the stream does not have";
            std::vector<std::uint8_t> shorter(body.size() - 1);
            EXPECT_FALSE(reader.inflate(packed, shorter));
            EXPECT_FALSE(reader.inflate(std::span(packed).first(packed.size() / 2), out)) << "cut short";
            // The low four bits of a zlib stream's first byte name the method, 8 for deflate. 0xA5
            // has 5 there, so this is no zlib stream from its first byte on.
            std::vector<std::uint8_t> garbage(packed.size(), 0xA5);
            EXPECT_FALSE(reader.inflate(garbage, out));
        }
        std::printf("the kept replay's %zu-byte body packs into %zu bytes with %s\n", body.size(), packed.size(),
                    writer.name);
    }
}

// A file the web build writes (its body packed by stb) is played natively to the kept digest.
TEST(ZlibStream, AReplayPackedByStbPlaysNativelyToTheSameEndState) {
    const std::vector<std::uint8_t> kept = ReadKept();
    // The kept header still fits, since the size in it is that of the unpacked body, which does
    // not depend on the packer.
    std::vector<std::uint8_t> web(kept.begin(), kept.begin() + kHeaderBytes);
    const std::vector<std::uint8_t> packed = DeflateWithStb(KeptBody());
    web.insert(web.end(), packed.begin(), packed.end());
    // Were the two files equal, the comparisons below would only hold a file against itself.
    ASSERT_NE(web, kept);
    RoundReplay fromWeb, native;
    std::string error;
    ASSERT_TRUE(DecodeRoundReplay(web, &fromWeb, &error)) << error;
    ASSERT_TRUE(DecodeRoundReplay(kept, &native, &error)) << error;
    EXPECT_EQ(fromWeb.steps.size(), native.steps.size());
    EXPECT_EQ(PlayReplay(web, ShippedReplayAssets()).digest, PlayReplay(kept, ShippedReplayAssets()).digest);
}

}  // namespace
}  // namespace zorblent
