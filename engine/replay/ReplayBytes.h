// Little-endian fixed-width numbers and variable-length integers, the bricks of the round replay's
// binary format. The reader never reads past its end: a short or malformed input makes every later
// read fail, and the caller checks Good() once per record.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace zorblent {

// A value's bits as another type of the same size (std::bit_cast, which the web build's standard
// library lacks).
template <typename To, typename From>
To BitsAs(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void U8(std::uint8_t v) { m_out.push_back(v); }
    void U16(std::uint16_t v) { Fixed(v, 2); }
    void U32(std::uint32_t v) { Fixed(v, 4); }
    void U64(std::uint64_t v) { Fixed(v, 8); }
    void F32(float v) { U32(BitsAs<std::uint32_t>(v)); }
    void F64(double v) { U64(BitsAs<std::uint64_t>(v)); }
    void Varint(std::uint64_t v) {
        while (v >= 0x80u) {
            m_out.push_back(static_cast<std::uint8_t>(v | 0x80u));
            v >>= 7;
        }
        m_out.push_back(static_cast<std::uint8_t>(v));
    }
    void Signed(std::int64_t v) { Varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void Text(std::string_view text) {
        Varint(text.size());
        m_out.insert(m_out.end(), text.begin(), text.end());
    }

private:
    void Fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) m_out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& m_out;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> in) : m_in(in) {}

    bool Good() const { return m_good; }
    bool AtEnd() const { return m_pos == m_in.size(); }
    std::size_t Remaining() const { return m_in.size() - m_pos; }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Fixed(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Fixed(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Fixed(4)); }
    std::uint64_t U64() { return Fixed(8); }
    float F32() { return BitsAs<float>(U32()); }
    double F64() { return BitsAs<double>(U64()); }
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!Need(1)) return 0;
            const std::uint8_t b = m_in[m_pos++];
            v |= static_cast<std::uint64_t>(b & 0x7Fu) << shift;
            if ((b & 0x80u) == 0) return v;
        }
        m_good = false;  // longer than any 64-bit number
        return 0;
    }
    std::int64_t Signed() {
        const std::uint64_t z = Varint();
        return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1u);
    }
    // A length-prefixed text of at most `maxSize` bytes; empty and failed when longer.
    std::string_view Text(std::size_t maxSize) {
        const std::uint64_t size = Varint();
        if (size > maxSize || !Need(static_cast<std::size_t>(size))) {
            m_good = false;
            return {};
        }
        const auto* begin = reinterpret_cast<const char*>(m_in.data() + m_pos);
        m_pos += static_cast<std::size_t>(size);
        return {begin, static_cast<std::size_t>(size)};
    }
    void Fail() { m_good = false; }

private:
    bool Need(std::size_t n) {
        if (m_good && m_in.size() - m_pos >= n) return true;
        m_good = false;
        return false;
    }
    std::uint64_t Fixed(int bytes) {
        if (!Need(static_cast<std::size_t>(bytes))) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(m_in[m_pos++]) << (8 * i);
        return v;
    }

    std::span<const std::uint8_t> m_in;
    std::size_t m_pos = 0;
    bool m_good = true;
};

}  // namespace zorblent
