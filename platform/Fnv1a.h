// 64-bit FNV-1a: a small, stable hash of values by their bytes in a fixed order (little-endian,
// floats by their bits), the same on every platform and build. For keys and digests, not security.
#pragma once

#include <cstdint>
#include <cstring>

namespace zorblent {

class Fnv1a {
public:
    void Add(std::uint64_t value, int bytes = 8) {
        for (int i = 0; i < bytes; ++i) {
            m_hash ^= (value >> (8 * i)) & 0xFF;
            m_hash *= 0x100000001B3ull;
        }
    }
    void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)), 4); }
    // The float's bits (memcpy rather than std::bit_cast, which the web build's library lacks).
    void Add(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(static_cast<std::uint64_t>(bits), 4);
    }
    void Add(bool value) { Add(value ? 1 : 0); }
    std::uint64_t Hash() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

}  // namespace zorblent
