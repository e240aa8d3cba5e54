// UTF-8 decoding and encoding for text layout, measuring and the language files. Malformed bytes decode to U+FFFD one
// byte at a time, so a damaged string still lays out and never reads past its end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorblent {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the character starting at `i` and moves `i` past it. `i` must be below s.size().
char32_t DecodeUtf8(std::string_view s, std::size_t& i);
// Appends the character's UTF-8 bytes (U+FFFD for a surrogate or a value past U+10FFFF).
void AppendUtf8(std::string& out, char32_t codepoint);

}  // namespace zorblent
