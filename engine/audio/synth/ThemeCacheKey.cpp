#include "engine/audio/synth/ThemeCacheKey.h"

#include <cstring>

namespace zorblent::synth {

namespace {

class Fnv1a {
public:
    void Add(std::uint64_t value, int bytes = 8) {
        for (int i = 0; i < bytes; ++i) {
            m_hash ^= (value >> (8 * i)) & 0xFF;
            m_hash *= 0x100000001B3ull;
        }
    }
    void Add(int value) { Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)), 4); }
    // The float's bits (memcpy rather than std::bit_cast, which the web build's library lacks).
    void Add(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(static_cast<std::uint64_t>(bits), 4);
    }
    void Add(bool value) { Add(value ? 1 : 0); }
    std::uint64_t Hash() const { return m_hash; }

private:
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

}  // namespace

std::uint64_t SongRecipeHash(const Song& song) {
    Fnv1a h;
    h.Add(song.bpm);
    h.Add(song.measures);
    h.Add(song.delaySteps);
    h.Add(song.delayFeedback);
    h.Add(song.delayReturn);
    h.Add(song.pingPong);
    h.Add(song.outputLowPass);
    h.Add(song.outputHighPass);
    h.Add(static_cast<std::uint64_t>(song.tracks.size()));
    for (const Track& track : song.tracks) {
        h.Add(track.gain);
        h.Add(track.delaySend);
        h.Add(track.duck);
        h.Add(static_cast<std::uint64_t>(track.notes.size()));
        for (const NoteEvent& note : track.notes) {
            h.Add(note.step);
            h.Add(note.length);
            h.Add(note.pitch);
            h.Add(note.velocity);
        }
    }
    return h.Hash();
}

ClipCacheKey ThemeCacheKey(Theme theme) {
    const Song song = ThemeSong(theme);
    return {kSynthVersion, SongRecipeHash(song), LoopFrames(song.bpm, song.measures), true};
}

}  // namespace zorblent::synth
