/*
 * Converts between UTF-8 bytes and code points, replacing what is not valid in either direction.
 */
#include "platform/Utf8.h"

namespace zorblent {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0u) == 0x80u;
}

}  // namespace

char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    int length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes; a smaller result means an overlong form.
    char32_t minimum = 0;
    if (lead < 0x80u) {
        ++i;
        return lead;
    } else if ((lead & 0xE0u) == 0xC0u) {
        length = 2, cp = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        length = 3, cp = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        length = 4, cp = lead & 0x07u, minimum = 0x10000;
    } else {
        ++i;
        return kReplacementCharacter;
    }
    // A sequence cut off by the end of the string consumes just its lead byte, so the remaining
    // bytes are decoded on their own.
    if (i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return kReplacementCharacter;
    }
    for (int k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if (!IsContinuation(c)) {
            ++i;
            return kReplacementCharacter;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    // Rejects overlong forms, values past Unicode's end and surrogates. The bytes C0 80 decode to
    // 0, below the minimum 0x80, so they are refused.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacementCharacter;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(static_cast<unsigned char>(b))); };
    if (cp < 0x80) {
        byte(cp);
    } else if (cp < 0x800) {
        // U+00E9 splits into 3 and 0x29, giving the bytes C3 A9.
        byte(0xC0 | (cp >> 6)), byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        byte(0xE0 | (cp >> 12)), byte(0x80 | ((cp >> 6) & 0x3F)), byte(0x80 | (cp & 0x3F));
    } else {
        byte(0xF0 | (cp >> 18)), byte(0x80 | ((cp >> 12) & 0x3F)), byte(0x80 | ((cp >> 6) & 0x3F)),
            byte(0x80 | (cp & 0x3F));
    }
}

}  // namespace zorblent
