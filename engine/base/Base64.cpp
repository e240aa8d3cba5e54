/*
 * Converts bytes to padded base64 text and back, three bytes to four characters at a time, with
 * each group held as 24 bits in one integer. The encoder indexes the alphabet directly and the
 * decoder uses a reverse table built from that same alphabet at compile time, so the two
 * directions cannot disagree. Nothing is kept between calls, and one bad group makes the whole
 * decode return nothing.
 */
#include "engine/base/Base64.h"

#include <array>

namespace zorblent {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Free to mark "not in the alphabet" because real values stop at 63.
constexpr std::uint8_t kNotBase64 = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeValues() {
    std::array<std::uint8_t, 256> values{};
    values.fill(kNotBase64);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return values;
}
constexpr std::array<std::uint8_t, 256> kValues = MakeValues();

}  // namespace

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Missing bytes count as zero bits: the single byte 0x4D gives 0x4D0000, whose first two
        // sextets are 19 and 16, hence "TQ==".
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) |
                                    (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0u) |
                                    (left > 2 ? std::uint32_t{bytes[i + 2]} : 0u);
        text += kAlphabet[(group >> 18) & 63u];
        text += kAlphabet[(group >> 12) & 63u];
        text += left > 1 ? kAlphabet[(group >> 6) & 63u] : '=';
        text += left > 2 ? kAlphabet[group & 63u] : '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
    // Empty text passes and decodes to an empty vector, not to nothing.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding only at the very end: "xx==" or "xxx=".
        const int padding = !last ? 0 : text[i + 3] != '=' ? 0 : text[i + 2] != '=' ? 1 : 2;
        std::uint32_t group = 0;
        for (int k = 0; k < 4 - padding; ++k) {
            // '=' has no value in the table, so one outside the counted padding, as in "x=xx", is
            // refused here.
            const std::uint8_t value = kValues[static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)])];
            if (value == kNotBase64) return std::nullopt;
            group |= std::uint32_t{value} << (18 - 6 * k);
        }
        // The bits below the last byte must be zero, or two texts would stand for the same bytes.
        if ((padding == 1 && (group & 0xFFu) != 0) || (padding == 2 && (group & 0xFFFFu) != 0)) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(group));
    }
    return bytes;
}

}  // namespace zorblent
