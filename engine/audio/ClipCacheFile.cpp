/*
 * Turns a clip into a checked header followed by its raw samples, and reads that back in blocks.
 * ClipCacheFilePieces fills in the header that CheckHeader later compares field by field, so a
 * change of offset has to be made in both. The decoder gathers the header first, then runs the
 * remaining bytes through the checksum and, when it has a clip, copies them in. The first failure
 * sticks, and only Finish, called after the last block, can accept the file.
 */
#include "engine/audio/ClipCacheFile.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/audio/AudioFormat.h"

namespace zorblent {

namespace {

constexpr std::string_view kMagic{"ZBCLIP\r\n", 8};
constexpr std::uint32_t kChannels = 2;

static_assert(std::endian::native == std::endian::little,
              "the samples are copied as they lie in memory; a big-endian host must swap them");

template <typename T>
void Put(std::string& out, std::size_t at, T value) {
    // Lowest byte first: 44100, which is 0xAC44, is written as 44 AC 00 00.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out[at + i] = static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i) & 0xFF);
}

template <typename T>
T Get(std::string_view in, std::size_t at) {
    std::uint64_t value = 0;
    // Without the step through unsigned char, a byte of 0x80 or more could be sign-extended and
    // spoil the higher bits.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return static_cast<T>(value);
}

// Takes the checksum so far, 0 at the start, so summing piece by piece gives the same value as one
// pass, however the blocks are cut.
std::uint32_t Checksum(std::uint32_t crc, const char* bytes, std::size_t size) {
    return static_cast<std::uint32_t>(crc32_z(crc, reinterpret_cast<const Bytef*>(bytes), size));
}

std::size_t ChannelBytes(std::int64_t frames) {
    return static_cast<std::size_t>(frames) * sizeof(std::int16_t);
}

}  // namespace

// The pieces are views into `header` and the clip, so both must stay alive and unchanged until the
// pieces are written. Both channels must hold `clip.frames` samples, as the views take their
// length from that count.
std::array<std::string_view, 3> ClipCacheFilePieces(const ClipData& clip, const ClipCacheKey& key,
                                                    std::string* header) {
    const std::size_t channel = ChannelBytes(clip.frames);
    const auto* left = reinterpret_cast<const char*>(clip.left.data());
    const auto* right = reinterpret_cast<const char*>(clip.right.data());
    std::string& out = *header;
    // The zero fill also supplies the loop start at 40 and the reserved bytes at 60, which are not
    // written below.
    out.assign(kClipCacheHeaderBytes, '\0');
    std::memcpy(out.data(), kMagic.data(), kMagic.size());
    Put<std::uint32_t>(out, 8, kClipCacheFormat);
    Put<std::uint32_t>(out, 12, key.synthVersion);
    Put<std::uint64_t>(out, 16, key.recipeHash);
    Put<std::uint32_t>(out, 24, static_cast<std::uint32_t>(kAudioSampleRate));
    Put<std::uint32_t>(out, 28, kChannels);
    Put<std::uint64_t>(out, 32, static_cast<std::uint64_t>(clip.frames));
    Put<std::uint64_t>(out, 48, key.loops ? static_cast<std::uint64_t>(clip.frames) : 0);
    Put<std::uint32_t>(out, 56, Checksum(Checksum(0, left, channel), right, channel));
    return {std::string_view(out), std::string_view(left, channel), std::string_view(right, channel)};
}

std::string EncodeClipCacheFile(const ClipData& clip, const ClipCacheKey& key) {
    std::string header;
    std::string out;
    for (std::string_view piece : ClipCacheFilePieces(clip, key, &header)) out.append(piece);
    return out;
}

bool DecodeClipCacheFile(std::string_view bytes, const ClipCacheKey& key, ClipData* clip, std::string* problem) {
    ClipCacheDecoder decoder(key, clip);
    // The result can be ignored here, as Finish reports a failure that Add has remembered.
    decoder.Add(bytes);
    return decoder.Finish(problem);
}

bool ClipCacheDecoder::Fail(std::string why) {
    // The earliest reason is kept, since later ones may only follow from it.
    if (m_problem.empty()) m_problem = std::move(why);
    return false;
}

// The magic and format come first because the other offsets only have meaning once those match.
// The clip is not touched until every field has passed.
bool ClipCacheDecoder::CheckHeader() {
    const std::string_view bytes = m_header;
    if (bytes.substr(0, kMagic.size()) != kMagic) return Fail("not a clip cache file");
    if (Get<std::uint32_t>(bytes, 8) != kClipCacheFormat) return Fail("written in another format");
    if (Get<std::uint32_t>(bytes, 12) != m_key.synthVersion) return Fail("made by another version of the synthesiser");
    if (Get<std::uint64_t>(bytes, 16) != m_key.recipeHash) return Fail("made from another recipe");
    if (Get<std::uint32_t>(bytes, 24) != static_cast<std::uint32_t>(kAudioSampleRate))
        return Fail("made at another sample rate");
    if (Get<std::uint32_t>(bytes, 28) != kChannels) return Fail("holds another number of channels");
    if (Get<std::uint64_t>(bytes, 32) != static_cast<std::uint64_t>(m_key.frames)) return Fail("of another length");
    const std::uint64_t loopEnd = m_key.loops ? static_cast<std::uint64_t>(m_key.frames) : 0;
    if (Get<std::uint64_t>(bytes, 40) != 0 || Get<std::uint64_t>(bytes, 48) != loopEnd) return Fail("loops otherwise");
    // Both channels together: 44100 frames make 176400 bytes.
    m_sampleBytes = 2 * ChannelBytes(m_key.frames);
    if (m_clip == nullptr) return true;
    m_clip->frames = m_key.frames;
    // Sized before any sample arrives, as Add copies straight into these vectors. After a later
    // failure they may be partly filled, so the caller has to discard the clip.
    m_clip->left.resize(static_cast<std::size_t>(m_key.frames));
    m_clip->right.resize(static_cast<std::size_t>(m_key.frames));
    return true;
}

bool ClipCacheDecoder::Add(std::string_view block) {
    if (!m_problem.empty()) return false;
    if (m_header.size() < kClipCacheHeaderBytes) {
        const std::size_t take = std::min(block.size(), kClipCacheHeaderBytes - m_header.size());
        m_header.append(block.substr(0, take));
        block.remove_prefix(take);
        // An incomplete header is no failure, so this answers true and waits for more; a rejected
        // one answers false. Once the header passes, the rest of the block goes on as samples: of
        // a first block of 100 bytes, 36 are left.
        if (m_header.size() < kClipCacheHeaderBytes || !CheckHeader()) return m_problem.empty();
    }
    // The bytes read never exceed the promised total, so the subtraction cannot wrap.
    if (block.size() > m_sampleBytes - m_samplesRead) return Fail("longer than its samples");
    m_crc = Checksum(m_crc, block.data(), block.size());
    if (m_clip == nullptr) {
        m_samplesRead += block.size();
        return true;
    }
    const std::size_t channel = m_sampleBytes / 2;
    auto* left = reinterpret_cast<char*>(m_clip->left.data());
    auto* right = reinterpret_cast<char*>(m_clip->right.data());
    // A block may straddle the channels. With 100 bytes a channel and 90 read, a block of 30 puts
    // 10 at the end of the left and 20 at the start of the right. Offsets are in bytes, so a block
    // may also end in the middle of a sample.
    while (!block.empty()) {
        const bool inLeft = m_samplesRead < channel;
        const std::size_t at = inLeft ? m_samplesRead : m_samplesRead - channel;
        const std::size_t take = std::min(block.size(), channel - at);
        std::memcpy((inLeft ? left : right) + at, block.data(), take);
        block.remove_prefix(take);
        m_samplesRead += take;
    }
    return true;
}

bool ClipCacheDecoder::Finish(std::string* problem) {
    if (m_problem.empty()) {
        // The header's length is tested first, as the stored checksum can only be read from a full
        // header. Testing the sample count before the checksum lets a truncated file be named as
        // such.
        if (m_header.size() < kClipCacheHeaderBytes)
            Fail("shorter than its header");
        else if (m_samplesRead < m_sampleBytes)
            Fail("cut short");
        else if (m_crc != Get<std::uint32_t>(m_header, 56))
            Fail("its samples are damaged");
    }
    // On success `problem` is left as it was.
    if (m_problem.empty()) return true;
    *problem = m_problem;
    return false;
}

}  // namespace zorblent
