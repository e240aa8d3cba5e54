// The version of the round's rules: whatever decides a round's outcome from its input (the track,
// judging, the clocks, slow motion, the music lock). Raise it whenever one of them changes, so a
// replay is only ever checked by the rules it was played by.
#pragma once

#include <cstdint>

namespace zorblent {

inline constexpr std::uint32_t kRoundRulesVersion = 1;

}  // namespace zorblent
