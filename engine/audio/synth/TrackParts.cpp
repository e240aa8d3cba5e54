#include "engine/audio/synth/TrackParts.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/audio/synth/Dsp.h"

namespace zorblent::synth {

namespace {

// The dip of a ducked track under the kick on each beat: down within 4 ms, back over a beat.
float DuckGain(double frame, double beatFrames, float depth) {
    const double into = frame - std::floor(frame / beatFrames) * beatFrames;
    const auto t = static_cast<float>(into / kSampleRate);
    const float beat = static_cast<float>(beatFrames / kSampleRate);
    const float dip = t < 0.004f ? t / 0.004f : std::exp(-(t - 0.004f) / (0.25f * beat));
    return 1.0f - depth * dip;
}

// The track's notes that sound in the part's window, ducked and levelled.
void MakePart(const Song& song, const Track& track, StereoBuffer& part) {
    const double step = StepFrames(song.bpm);
    const double beat = 4.0 * step;
    const float stepSeconds = static_cast<float>(step / kSampleRate);
    for (const NoteEvent& note : track.notes)
        track.render(note, std::round(note.step * step), static_cast<float>(note.length) * stepSeconds - 0.004f, part);
    for (std::size_t k = 0; k < part.left.size(); ++k) {
        const double i = static_cast<double>(part.Origin() + static_cast<std::int64_t>(k));
        const float g = track.gain * (track.duck > 0.0f ? DuckGain(i, beat, track.duck) : 1.0f);
        part.left[k] *= g;
        part.right[k] *= g;
    }
}

constexpr int kMostHelpers = 3;

// The processors this process may run on: fewer than the machine has when it is limited to some,
// and more helpers than processors only take turns with each other.
int UsableProcessors() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

int TrackParts::HelpersForThisMachine() {
    return std::clamp(UsableProcessors() - 1, 0, kMostHelpers);
}

TrackParts::TrackParts(const Song& song, std::int64_t first, std::int64_t end, std::int64_t blockFrames, int helpers)
    : m_song(song),
      m_first(first),
      m_blockFrames(blockFrames),
      m_end(end),
      m_pieces(end > first ? (end - first + blockFrames - 1) / blockFrames *
                                 static_cast<std::int64_t>(song.tracks.size()) * kPieces
                           : 0) {
    helpers = std::clamp(helpers, 0, kMostHelpers);
    // A part more than there are makers, so a helper that finishes early can start on the next.
    const auto slots = static_cast<std::size_t>(helpers + 2);
    m_slots.reserve(slots);
    const std::int64_t pieceFrames = (blockFrames + kPieces - 1) / kPieces;
    for (std::size_t i = 0; i < slots; ++i) {
        Part& part = m_slots.emplace_back();
        for (StereoBuffer& piece : part) piece = StereoBuffer(pieceFrames);
    }
    m_made.assign(slots * kPieces, -1);
    for (int i = 0; i < helpers && i < m_pieces; ++i) {
        try {
            m_helpers.emplace_back([this] { Help(); });
        } catch (const std::system_error&) {
            break;  // fewer helpers: the reader makes what nobody has taken
        }
    }
}

TrackParts::~TrackParts() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_room.notify_all();
    for (std::thread& helper : m_helpers) helper.join();
}

const TrackParts::Part& TrackParts::Next() {
    const std::int64_t part = m_released;
    std::unique_lock lock(m_mutex);
    // Rather than wait for a helper, the reader makes pieces itself: its own if nobody has started
    // them, else ones further on while there is room for them.
    for (std::int64_t piece = part * kPieces; piece < (part + 1) * kPieces; ++piece)
        while (MadeOf(piece) != piece)
            if (!MakeOneAhead(lock)) m_finished.wait(lock);
    return SlotOf(part);
}

void TrackParts::Release() {
    {
        std::lock_guard lock(m_mutex);
        ++m_released;
    }
    m_room.notify_all();
}

bool TrackParts::MakeOneAhead(std::unique_lock<std::mutex>& lock) {
    const bool room =
        m_nextToMake < m_pieces && m_nextToMake / kPieces < m_released + static_cast<std::int64_t>(m_slots.size());
    if (!room) return false;
    const std::int64_t piece = m_nextToMake++;
    lock.unlock();
    Make(piece);
    lock.lock();
    MadeOf(piece) = piece;
    return true;
}

void TrackParts::Help() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping && m_nextToMake < m_pieces) {
        if (MakeOneAhead(lock))
            m_finished.notify_one();
        else
            m_room.wait(lock);
    }
}

void TrackParts::Make(std::int64_t piece) {
    const std::int64_t part = piece / kPieces;
    const auto tracks = static_cast<std::int64_t>(m_song.tracks.size());
    const std::int64_t blockStart = m_first + part / tracks * m_blockFrames;
    const std::int64_t blockEnd = std::min(blockStart + m_blockFrames, m_end);
    const std::int64_t pieceFrames = (m_blockFrames + kPieces - 1) / kPieces;
    const std::int64_t start = std::min(blockStart + piece % kPieces * pieceFrames, blockEnd);
    StereoBuffer& buffer = SlotOf(part)[static_cast<std::size_t>(piece % kPieces)];
    buffer.Reset(start, std::min(pieceFrames, blockEnd - start));
    MakePart(m_song, m_song.tracks[static_cast<std::size_t>(part % tracks)], buffer);
}

}  // namespace zorblent::synth
