#include <stb/stb_image.h>

#include <climits>
#include <cstdlib>

#include "engine/replay/ZlibStream.h"

// stb_image_write defines its zlib compressor (which its PNG writer uses) without declaring it in
// the header's interface; this is its definition's signature. The memory it returns is malloc's.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace zorblent {

namespace {

// stb's search depth for repeated strings: more finds more of a replay's repeats, at little cost for
// bodies of some kilobytes.
constexpr int kStbQuality = 32;

}  // namespace

std::vector<std::uint8_t> DeflateWithStb(std::span<const std::uint8_t> bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return {};
    int packedSize = 0;
    // stb reads the input only; its parameter is not const.
    unsigned char* packed = stbi_zlib_compress(const_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                                               &packedSize, kStbQuality);
    if (packed == nullptr) return {};
    std::vector<std::uint8_t> out(packed, packed + packedSize);
    std::free(packed);
    return out;
}

bool InflateWithStb(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out) {
    if (stream.size() > static_cast<std::size_t>(INT_MAX) || out.size() > static_cast<std::size_t>(INT_MAX))
        return false;
    const int unpacked =
        stbi_zlib_decode_buffer(reinterpret_cast<char*>(out.data()), static_cast<int>(out.size()),
                                reinterpret_cast<const char*>(stream.data()), static_cast<int>(stream.size()));
    return unpacked >= 0 && static_cast<std::size_t>(unpacked) == out.size();
}

}  // namespace zorblent
