// The file a made clip is kept in between runs: a small header, then the 16-bit samples.
//
//   offset size  field (little-endian)
//        0    8  magic "ZBCLIP\r\n" (the line ending catches a text-mode copy)
//        8    4  format version of this layout (kClipCacheFormat)
//       12    4  synthesiser version the samples were made with
//       16    8  hash of what the clip was made from (the theme's recipe)
//       24    4  sample rate
//       28    4  channels (2)
//       32    8  frames
//       40    8  loop start, 48 8 loop end (both 0 for a clip that does not loop)
//       56    4  CRC-32 of the samples
//       60    4  reserved, 0
//       64       the left channel's samples, then the right's, 16-bit signed
//
// A file is used only when every field is what the request expects and the checksum matches;
// anything else is named as a problem and the clip is made again.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/ClipData.h"

namespace zorblent {

inline constexpr std::uint32_t kClipCacheFormat = 1;
inline constexpr std::size_t kClipCacheHeaderBytes = 64;

// What a kept clip must match to be used in place of making it.
struct ClipCacheKey {
    std::uint32_t synthVersion = 0;
    std::uint64_t recipeHash = 0;
    std::int64_t frames = 0;
    bool loops = false;  // the whole clip is one seamless loop
};

std::string EncodeClipCacheFile(const ClipData& clip, const ClipCacheKey& key);
// The samples of a file that matches `key`; false with `problem` saying what does not match.
bool DecodeClipCacheFile(std::string_view bytes, const ClipCacheKey& key, ClipData* clip, std::string* problem);

// The file as three pieces to be written one after another, so that a clip is never copied whole:
// the header (held in `header`), then the clip's own left and right samples.
std::array<std::string_view, 3> ClipCacheFilePieces(const ClipData& clip, const ClipCacheKey& key, std::string* header);

// Reads a file handed over in blocks of any size, the samples straight into the clip; with no clip,
// it only checks the file (for a clip played from it).
class ClipCacheDecoder {
public:
    ClipCacheDecoder(const ClipCacheKey& key, ClipData* clip) : m_key(key), m_clip(clip) {}
    // False once the bytes so far are not such a file (Finish then says why).
    bool Add(std::string_view block);
    // Whether the whole file matched `key`; false with `problem` saying what does not match.
    bool Finish(std::string* problem);

private:
    bool Fail(std::string why);
    bool CheckHeader();

    ClipCacheKey m_key;
    ClipData* m_clip;
    std::string m_header;
    std::string m_problem;
    std::size_t m_sampleBytes = 0;  // the samples' bytes the header promises
    std::size_t m_samplesRead = 0;
    std::uint32_t m_crc = 0;
};

}  // namespace zorblent
