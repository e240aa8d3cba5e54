// CRC-32 as zlib's crc32_z computes it (reflected polynomial 0xEDB88320), a byte at a time from a
// table made by the compiler.
#include <array>
#include <cstdint>

#include "zlib.h"

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

unsigned long zorblent_crc32_z(unsigned long crc, const Bytef* buf, z_size_t len) {
    auto c = static_cast<std::uint32_t>(~crc);
    for (z_size_t i = 0; i < len; ++i) c = kTable[(c ^ buf[i]) & 0xFFu] ^ (c >> 8);
    return static_cast<unsigned long>(~c);
}
