// Standard base64 (RFC 4648, with padding), as the score server takes a round's replay.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorblent {

std::string EncodeBase64(std::string_view bytes);
// Nothing for text that is not padded base64 of the standard alphabet.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace zorblent
