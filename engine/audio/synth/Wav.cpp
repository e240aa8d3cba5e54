#include "engine/audio/synth/Wav.h"

#include <bit>
#include <cstdint>
#include <vector>
#include <cstring>
#include <fstream>

#include "engine/audio/AudioFormat.h"

namespace zorblent::synth {

namespace {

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
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return "cannot open '" + path + "' for writing";
    constexpr std::uint16_t kFloatFormat = 3;
    constexpr std::uint16_t kBytesPerSample = 4;
    const auto dataBytes = static_cast<std::uint32_t>(clip.frames * kAudioChannels * kBytesPerSample);
    f.write("RIFF", 4);
    PutU32(f, 4 + (8 + 18) + (8 + 4) + (8 + dataBytes));
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    PutU32(f, 18);
    PutU16(f, kFloatFormat);
    PutU16(f, kAudioChannels);
    PutU32(f, kAudioSampleRate);
    PutU32(f, kAudioSampleRate * kAudioChannels * kBytesPerSample);
    PutU16(f, kAudioChannels * kBytesPerSample);
    PutU16(f, 8 * kBytesPerSample);
    PutU16(f, 0);  // no extension
    // Non-PCM formats carry a fact chunk with the frame count.
    f.write("fact", 4);
    PutU32(f, 4);
    PutU32(f, static_cast<std::uint32_t>(clip.frames));
    f.write("data", 4);
    PutU32(f, dataBytes);
    // Little-endian machines store floats as the file does; write them in one go.
    std::vector<float> data = clip.samples;
    if (data.empty()) data.assign(static_cast<std::size_t>(clip.frames) * kAudioChannels, 0.0f);
    static_assert(std::endian::native == std::endian::little);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size() * sizeof(float)));
    f.close();
    if (!f) return "could not write '" + path + "'";
    return {};
}

}  // namespace zorblent::synth
