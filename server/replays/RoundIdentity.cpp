/*
 * Writes a verdict's end state as one colon-separated text, with floats as eight hexadecimal
 * digits of their bits, so decimal rounding cannot make different values look equal.
 */
#include "server/replays/RoundIdentity.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zorblent::server {
namespace {

std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    // Copying the bytes avoids an aliasing violation; 1.0f gives 3f800000.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

std::string RoundIdentity(const ReplayVerdict& verdict) {
    const RoundEndState& end = verdict.end;
    // Room for the longest text, 103 characters: three ints of 11, a 20-digit count, five floats
    // of 8, a flag and nine colons.
    char text[128];
    const int length = std::snprintf(
        text, sizeof text, "%d:%zu:%08" PRIx32 ":%08" PRIx32 ":%d:%d:%08" PRIx32 ":%08" PRIx32 ":%08" PRIx32 ":%d",
        end.stage, verdict.steps, Bits(end.timer), Bits(end.lastTime), end.lastTrackIndex, end.shapesJudged,
        Bits(end.polygonDelta), Bits(end.playerSides), Bits(end.playerSidesMax), end.slowMotion ? 1 : 0);
    return std::string(text, static_cast<std::size_t>(length));
}

}  // namespace zorblent::server
