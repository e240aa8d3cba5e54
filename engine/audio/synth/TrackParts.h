// A song's tracks made a block at a time on a few helper threads. Each track's part of a block (its
// notes, ducked and levelled) is made into buffers of its own, and the parts are handed over in the
// one order a single thread would make them: block by block, each block's tracks as listed.
// Whoever adds them up in that order gets the very sums, bit for bit, of making them one by one.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/synth/Song.h"
#include "engine/audio/synth/StereoBuffer.h"

namespace zorblent::synth {

class TrackParts {
public:
    // A part is made as two pieces, a half block each, which two threads can make at once: a
    // block's longest track is then not what everyone waits for. Every note of the second half
    // renders from its own start again, which costs little next to what it saves.
    static constexpr int kPieces = 2;
    using Part = std::array<StereoBuffer, kPieces>;

    // The parts of the blocks of `blockFrames` from `first` up to `end`. With no helpers (or when
    // the system starts none), each piece is made when it is asked for.
    TrackParts(const Song& song, std::int64_t first, std::int64_t end, std::int64_t blockFrames, int helpers);
    ~TrackParts();
    TrackParts(const TrackParts&) = delete;
    TrackParts& operator=(const TrackParts&) = delete;

    // The next part in order, waiting for it if a helper is making it; it stays valid until Release.
    const Part& Next();
    void Release();

    // As many helpers as make a song faster here: the caller works too, and past three the
    // longest track of a block is what everyone waits for.
    static int HelpersForThisMachine();

private:
    void Help();
    void Make(std::int64_t piece);
    bool MakeOneAhead(std::unique_lock<std::mutex>& lock);
    Part& SlotOf(std::int64_t part) { return m_slots[static_cast<std::size_t>(part) % m_slots.size()]; }
    std::int64_t& MadeOf(std::int64_t piece) { return m_made[static_cast<std::size_t>(piece) % m_made.size()]; }

    const Song& m_song;
    std::int64_t m_first;
    std::int64_t m_blockFrames;
    std::int64_t m_end;
    std::int64_t m_pieces;
    // A ring of parts: part p goes into slot p % size once part p - size is released, so the
    // helpers run at most the ring's length ahead of the reader.
    std::vector<Part> m_slots;
    std::vector<std::int64_t> m_made;  // for each piece of each slot, the piece it holds finished

    std::mutex m_mutex;
    std::condition_variable m_room;      // helpers wait for a free slot
    std::condition_variable m_finished;  // the reader waits for its part's pieces
    std::int64_t m_nextToMake = 0;       // in pieces
    std::int64_t m_released = 0;         // in parts
    bool m_stopping = false;
    std::vector<std::thread> m_helpers;
};

}  // namespace zorblent::synth
