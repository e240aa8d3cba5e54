// The replay body's compression: the standard zlib stream (RFC 1950: deflate with an Adler-32 at
// the end), whichever library makes or reads it, so a replay made in the browser reads on the
// desktop and on the score server, and the other way round.
//
// Natively the stream is zlib's own (best compression; its reader checks the Adler-32 and that the
// stream ends where the file does). The WebAssembly build has no zlib (Debian ships none for it,
// and emscripten's would be downloaded), so there it is stb's deflate and inflate, which write and
// read the same format. Both are compiled natively, so the tests read each one's output with the
// other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorblent {

// Deflates `bytes` into a zlib stream; empty only when the library could not allocate.
std::vector<std::uint8_t> DeflateWithStb(std::span<const std::uint8_t> bytes);
// Inflates a zlib stream into exactly out.size() bytes; false for a damaged stream or another size.
bool InflateWithStb(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out);

#ifndef __EMSCRIPTEN__
std::vector<std::uint8_t> DeflateWithZlib(std::span<const std::uint8_t> bytes);
// Also false when the stream's checksum is wrong or bytes follow its end.
bool InflateWithZlib(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out);
#endif

// This build's codec.
inline std::vector<std::uint8_t> DeflateZlibStream(std::span<const std::uint8_t> bytes) {
#ifdef __EMSCRIPTEN__
    return DeflateWithStb(bytes);
#else
    return DeflateWithZlib(bytes);
#endif
}

inline bool InflateZlibStream(std::span<const std::uint8_t> stream, std::span<std::uint8_t> out) {
#ifdef __EMSCRIPTEN__
    return InflateWithStb(stream, out);
#else
    return InflateWithZlib(stream, out);
#endif
}

}  // namespace zorblent
