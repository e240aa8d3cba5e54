/*
 * Turns a made clip into one string of bytes and back. Both directions address the header by the
 * same fixed offsets, so a change to one must be matched in the other. Encoding sizes the whole
 * string first, fills in fields and samples, and takes the checksum last. Decoding compares the
 * header with the request's key, then the size, then the checksum, and only after that writes to
 * the clip.
 */
#include "engine/audio/ClipCacheFile.h"

#include <zlib.h>

#include <bit>
#include <cstring>

#include "engine/audio/AudioFormat.h"

namespace zorblent {

namespace {

constexpr std::string_view kMagic{"ZBCLIP\r\n", 8};
constexpr std::uint32_t kChannels = 2;

static_assert(std::endian::native == std::endian::little,
              "the samples are copied as they lie in memory; a big-endian host must swap them");

// Stores the lowest byte first by shifting: 44100, which is 0xAC44, becomes the bytes 44 AC 00 00.
// The string must already be long enough, as nothing is appended.
template <typename T>
void Put(std::string& out, std::size_t at, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[at + i] = static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i) & 0xFF);
}

template <typename T>
T Get(std::string_view in, std::size_t at) {
    std::uint64_t value = 0;
    // Going through unsigned char keeps a byte such as 0xAC from being sign-extended over the
    // higher bytes where char is signed.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<T>(value);
}

std::uint32_t Checksum(const char* samples, std::size_t bytes) {
    return static_cast<std::uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(samples), bytes));
}

std::size_t ChannelBytes(std::int64_t frames) {
    return static_cast<std::size_t>(frames) * sizeof(std::int16_t);
}

}  // namespace

// Both channels must hold clip.frames samples, since the copies below take that many without
// checking.
std::string EncodeClipCacheFile(const ClipData& clip, const ClipCacheKey& key) {
    const std::size_t channel = ChannelBytes(clip.frames);
    std::string out(kClipCacheHeaderBytes + 2 * channel, '\0');
    std::memcpy(out.data(), kMagic.data(), kMagic.size());
    Put<std::uint32_t>(out, 8, kClipCacheFormat);
    Put<std::uint32_t>(out, 12, key.synthVersion);
    Put<std::uint64_t>(out, 16, key.recipeHash);
    Put<std::uint32_t>(out, 24, static_cast<std::uint32_t>(kAudioSampleRate));
    Put<std::uint32_t>(out, 28, kChannels);
    Put<std::uint64_t>(out, 32, static_cast<std::uint64_t>(clip.frames));
    // Offsets 40 and 60 are not written at all: the loop start and the reserved field keep the
    // zeros the string was filled with.
    Put<std::uint64_t>(out, 48, key.loops ? static_cast<std::uint64_t>(clip.frames) : 0);
    char* samples = out.data() + kClipCacheHeaderBytes;
    std::memcpy(samples, clip.left.data(), channel);
    std::memcpy(samples + channel, clip.right.data(), channel);
    // The samples must be in place before this. The sum covers them alone; decoding checks the
    // header by comparing its fields.
    Put<std::uint32_t>(out, 56, Checksum(samples, 2 * channel));
    return out;
}

bool DecodeClipCacheFile(std::string_view bytes, const ClipCacheKey& key, ClipData* clip, std::string* problem) {
    auto fail = [&](std::string why) {
        *problem = std::move(why);
        return false;
    };
    // This check has to come first, because the reads below index into the header without testing
    // the length.
    if (bytes.size() < kClipCacheHeaderBytes) return fail("shorter than its header");
    if (bytes.substr(0, kMagic.size()) != kMagic) return fail("not a clip cache file");
    if (Get<std::uint32_t>(bytes, 8) != kClipCacheFormat) return fail("written in another format");
    if (Get<std::uint32_t>(bytes, 12) != key.synthVersion) return fail("made by another version of the synthesiser");
    if (Get<std::uint64_t>(bytes, 16) != key.recipeHash) return fail("made from another recipe");
    if (Get<std::uint32_t>(bytes, 24) != static_cast<std::uint32_t>(kAudioSampleRate))
        return fail("made at another sample rate");
    if (Get<std::uint32_t>(bytes, 28) != kChannels) return fail("holds another number of channels");
    if (Get<std::uint64_t>(bytes, 32) != static_cast<std::uint64_t>(key.frames)) return fail("of another length");
    const std::uint64_t loopEnd = key.loops ? static_cast<std::uint64_t>(key.frames) : 0;
    if (Get<std::uint64_t>(bytes, 40) != 0 || Get<std::uint64_t>(bytes, 48) != loopEnd) return fail("loops otherwise");
    // The size is worked out from the requested length: 44100 frames give 88200 bytes a channel
    // and a file of 64 + 176400 = 176464 bytes. Demanding exactly that keeps the checksum and both
    // copies inside the data.
    const std::size_t channel = ChannelBytes(key.frames);
    if (bytes.size() != kClipCacheHeaderBytes + 2 * channel)
        return fail(bytes.size() < kClipCacheHeaderBytes + 2 * channel ? "cut short" : "longer than its samples");
    const char* samples = bytes.data() + kClipCacheHeaderBytes;
    if (Checksum(samples, 2 * channel) != Get<std::uint32_t>(bytes, 56)) return fail("its samples are damaged");
    clip->frames = key.frames;
    clip->left.resize(static_cast<std::size_t>(key.frames));
    clip->right.resize(static_cast<std::size_t>(key.frames));
    std::memcpy(clip->left.data(), samples, channel);
    std::memcpy(clip->right.data(), samples + channel, channel);
    return true;
}

}  // namespace zorblent
