// The web build's stand-in for zlib's CRC-32 (cmake/web-zlib) gives zlib's results, so a clip kept
// by one build is checked alike by the other.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {
const auto kZlibCrc = &::crc32_z;
}  // namespace

#include "cmake/web-zlib/crc32.cpp"

namespace {

TEST(WebCrc32Test, GivesZlibsChecksumsWholeAndInParts) {
    std::mt19937 random(7);
    std::vector<Bytef> bytes(70001);
    for (Bytef& b : bytes) b = static_cast<Bytef>(random());
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{4096}, bytes.size()}) {
        EXPECT_EQ(zorblent_crc32_z(0, bytes.data(), size), kZlibCrc(0, bytes.data(), size)) << size;
    }
    // Continued from a running checksum, as zlib allows.
    const unsigned long first = zorblent_crc32_z(0, bytes.data(), 1000);
    EXPECT_EQ(zorblent_crc32_z(first, bytes.data() + 1000, bytes.size() - 1000),
              kZlibCrc(0, bytes.data(), bytes.size()));
}

}  // namespace
