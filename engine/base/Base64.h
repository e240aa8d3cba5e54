// Standard base64 (RFC 4648, with padding), the form a score report carries its round's replay in
// (the online client writes it, the score server reads it).
// Decoding is strict: only the one canonical text of some bytes is accepted (no line breaks, no
// missing or extra padding, no stray bits in the last character), so equal replays always arrive
// as equal texts.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorblent {

std::string EncodeBase64(std::span<const std::uint8_t> bytes);
// The bytes, or nothing when `text` is not canonical base64.
std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text);

}  // namespace zorblent
