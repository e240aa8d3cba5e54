// A kept theme played from its file instead of from memory: a ring of some 1.5 s of samples is kept
// filled ahead of where its voice reads, by the mixer's feeding thread, in blocks read from the
// open file. The whole theme (11 MB for a minute of 16-bit stereo) is never held.
//
// The ring holds the clip frames from `start` on (wrapping at the clip's end for a loop), `count`
// of them, the first in slot `startSlot`. Only the feeding thread moves the window; the voice says
// which frame it reads next (`Want`), and a frame outside the window plays as silence. A seek
// therefore plays silence until the feeder has read the new place, which it is woken for at once.
//
// The voice's position never depends on what was read: a file cut short or damaged while playing
// turns the rest of the music into silence and one logged line, and the music clock keeps running.
//
// Locking: Want, SlotOf and the ring are used with the mixer's lock held; Feed takes that lock
// around its bookkeeping only, never across a read. Nothing here allocates once made.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/storage/ByteReader.h"

namespace zorblent {

class MusicStream {
public:
    static constexpr std::int64_t kRingFrames = 65536;  // 1.49 s at 44.1 kHz, 256 KB
    static constexpr std::int64_t kBlockFrames = 8192;  // one read: 32 KB of each channel
    // What is kept behind the voice, so that a pause resumed where it was heard (a device buffer
    // behind where the mixer read) finds its samples still there.
    static constexpr std::int64_t kKeptBehindFrames = 8192;

    // `file` holds a checked clip cache file of `frames` frames; `report` is told a read that failed.
    MusicStream(std::unique_ptr<ByteReader> file, std::int64_t frames, bool loops, std::string name,
                std::function<void(const std::string& line)> report);

    std::int64_t Frames() const { return m_frames; }

    // Mixer's lock held: the next frame the voice reads.
    void Want(std::int64_t frame) { m_wanted = frame; }
    // Mixer's lock held: the ring slot of a clip frame, or -1 while it is not read yet.
    std::int64_t SlotOf(std::int64_t frame) const {
        std::int64_t d = frame - m_start;
        if (d < 0) d += m_frames;
        if (d < 0 || d >= m_count) return -1;
        const std::int64_t slot = m_startSlot + d;
        return slot < kRingFrames ? slot : slot - kRingFrames;
    }
    const std::int16_t* Left() const { return m_left.data(); }
    const std::int16_t* Right() const { return m_right.data(); }

    // The feeding thread's side: drops what the voice has passed and reads until the ring is full
    // (or the clip ends). Only one thread feeds a stream.
    void Feed(std::mutex& mixLock);
    // Reads `count` frames from `first` on straight from the file.
    bool Read(std::int64_t first, std::int64_t count, std::int16_t* left, std::int16_t* right, std::string* error);

private:
    void FollowVoice();

    std::unique_ptr<ByteReader> m_file;
    std::int64_t m_frames;
    bool m_loops;
    std::string m_name;
    std::function<void(const std::string&)> m_report;
    std::vector<std::int16_t> m_left;
    std::vector<std::int16_t> m_right;
    std::string m_error;  // the failed read's, kept for its one report
    // Guarded by the mixer's lock.
    std::int64_t m_wanted = 0;
    std::int64_t m_start = 0;
    std::int64_t m_startSlot = 0;
    std::int64_t m_count = 0;
    bool m_failed = false;
};

}  // namespace zorblent
