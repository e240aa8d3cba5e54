/*
 * Packs and unpacks a whole replay body in one zlib call each, into buffers sized beforehand.
 */
#include <zlib.h>

#include "engine/replay/ZlibStream.h"

namespace zorblent {

std::vector<std::uint8_t> DeflateWithZlib(std::span<const std::uint8_t> bytes) {
    uLongf packedSize = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> out(packedSize);
    if (compress2(out.data(), &packedSize, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    // compressBound gave the worst case; compress2 has since put the real length in packedSize.
    out.resize(packedSize);
    return out;
}

bool InflateWithZlib(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out) {
    uLongf unpacked = static_cast<uLongf>(out.size());
    uLong consumed = static_cast<uLong>(stream.size());
    const int status = uncompress2(out.data(), &unpacked, stream.data(), &consumed);
    // uncompress2 sets consumed to the bytes it read, so trailing bytes fail here.
    return status == Z_OK && unpacked == out.size() && consumed == stream.size();
}

}  // namespace zorblent
