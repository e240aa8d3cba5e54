/*
 * Lays a clip's separate left and right samples out as one RIFF file: a 44-byte header, then the
 * samples interleaved. The header's sizes are worked out from the frame count before any sample is
 * written, so nothing has to be patched afterwards. All output goes to the stream of a
 * ReplacedFile, and Commit, called last, decides whether the caller gets an empty string or an
 * error.
 */
#include "engine/audio/synth/Wav.h"

#include <bit>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/storage/ReplacedFile.h"

namespace zorblent::synth {

namespace {

// The shifts take the lowest byte first, so 0x01020304 goes out as 04 03 02 01 whatever the
// machine's own byte order.
void PutU32(std::ofstream& f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    f.write(reinterpret_cast<const char*>(b), 4);
}

void PutU16(std::ofstream& f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    f.write(reinterpret_cast<const char*>(b), 2);
}

}  // namespace

std::string WriteWav(const ClipData& clip, const std::string& path) {
    // Written beside the file and renamed into place: a full disk leaves no partial sound behind.
    ReplacedFile file(path);
    if (!file.IsOpen()) return "cannot open '" + path + "' for writing";
    std::ofstream& f = file.Stream();
    constexpr std::uint16_t kPcmFormat = 1;
    constexpr std::uint16_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(clip.frames * kAudioChannels * kBytesPerSample);
    f.write("RIFF", 4);
    // The RIFF size counts all that follows this field: "WAVE", the format chunk with its 8-byte
    // head, and the data chunk with its own. For 400 data bytes that is 4 + 24 + 408 = 436, in a
    // file of 444.
    PutU32(f, 4 + (8 + 16) + (8 + dataBytes));
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    PutU32(f, 16);
    PutU16(f, kPcmFormat);
    PutU16(f, kAudioChannels);
    PutU32(f, kAudioSampleRate);
    PutU32(f, kAudioSampleRate * kAudioChannels * kBytesPerSample);
    PutU16(f, kAudioChannels * kBytesPerSample);
    PutU16(f, 8 * kBytesPerSample);
    f.write("data", 4);
    PutU32(f, dataBytes);
    // Interleaved, little-endian, as WAV files are; a silent clip is written as silence.
    static_assert(std::endian::native == std::endian::little);
    // Starting from zeros means a silent clip needs no samples: its left and right are not read.
    std::vector<std::int16_t> frames(static_cast<std::size_t>(clip.frames) * kAudioChannels, 0);
    if (!clip.Silent()) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(clip.frames); ++i) {
            frames[2 * i] = clip.left[i];
            frames[2 * i + 1] = clip.right[i];
        }
    }
    f.write(reinterpret_cast<const char*>(frames.data()),
            static_cast<std::streamsize>(frames.size() * sizeof(std::int16_t)));
    std::string error;
    if (!file.Commit(&error)) return error;
    return {};
}

}  // namespace zorblent::synth
