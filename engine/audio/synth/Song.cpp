#include "engine/audio/synth/Song.h"

#include <cmath>
#include <cstring>

#include "engine/audio/synth/Dsp.h"
#include "engine/audio/synth/Loudness.h"
#include "engine/audio/synth/Master.h"
#include "engine/audio/synth/TrackParts.h"

namespace zorblent::synth {

namespace {

// Long enough for every release and for the echoes to die away below hearing.
constexpr float kTailSeconds = 3.0f;

// The song is made this many frames at a time (about three seconds): the working buffers are a
// block long, and only the finished loop is as long as the song.
constexpr std::int64_t kBlockFrames = std::int64_t{1} << 17;

// A stereo echo in the sixteenth grid, each repeat darker than the last; with ping-pong the
// repeats alternate between the two sides. Fed a block at a time, it keeps the last delay's worth
// of what was sent and of what it gave back.
class Echo {
public:
    explicit Echo(const Song& song)
        : m_song(&song),
          m_delay(
              static_cast<std::size_t>(std::max<long long>(std::llround(song.delaySteps * StepFrames(song.bpm)), 1))),
          m_sentL(m_delay),
          m_sentR(m_delay),
          m_wetL(m_delay),
          m_wetR(m_delay),
          m_tone(1.0f - std::exp(-kTwoPi * 4000.0f / kSampleRate)) {}

    // Adds the echo of the frames sent so far into the mix, for the block both cover.
    void Process(const StereoBuffer& send, StereoBuffer& mix) {
        for (std::int64_t k = 0; k < send.Frames(); ++k) {
            const auto i = static_cast<std::size_t>(send.Origin() + k);
            const std::size_t slot = i % m_delay;  // holds the frame one delay back
            float wetL = 0.0f, wetR = 0.0f;
            if (i >= m_delay) {
                const float inL = m_song->pingPong ? 0.5f * (m_sentL[slot] + m_sentR[slot]) : m_sentL[slot];
                const float inR = m_song->pingPong ? 0.0f : m_sentR[slot];
                const float fbL = m_song->delayFeedback * (m_song->pingPong ? m_wetR[slot] : m_wetL[slot]);
                const float fbR = m_song->delayFeedback * (m_song->pingPong ? m_wetL[slot] : m_wetR[slot]);
                m_toneL += m_tone * (inL + fbL - m_toneL);
                m_toneR += m_tone * (inR + fbR - m_toneR);
                wetL = m_toneL;
                wetR = m_toneR;
            }
            const auto j = static_cast<std::size_t>(k);
            m_sentL[slot] = send.left[j];
            m_sentR[slot] = send.right[j];
            m_wetL[slot] = wetL;
            m_wetR[slot] = wetR;
            mix.left[j] += wetL * m_song->delayReturn;
            mix.right[j] += wetR * m_song->delayReturn;
        }
    }

private:
    const Song* m_song;  // a pointer, so that a pass can be copied
    std::size_t m_delay;
    std::vector<float> m_sentL, m_sentR, m_wetL, m_wetR;
    float m_tone;
    float m_toneL = 0.0f, m_toneR = 0.0f;
};

// The output's filters: the high-pass, and the low-pass of an old console's soft top end.
class OutputShape {
public:
    explicit OutputShape(const Song& song)
        : m_lowPassed(song.outputLowPass > 0.0f),
          m_highL(Biquad::HighPass(song.outputHighPass, 0.707)),
          m_highR(m_highL),
          m_lowL(Biquad::LowPass(m_lowPassed ? song.outputLowPass : 20000.0f, 0.707)),
          m_lowR(m_lowL) {}

    void Process(StereoBuffer& mix) {
        for (std::size_t i = 0; i < mix.left.size(); ++i) {
            mix.left[i] = m_highL.Process(mix.left[i]);
            mix.right[i] = m_highR.Process(mix.right[i]);
            if (m_lowPassed) {
                mix.left[i] = m_lowL.Process(mix.left[i]);
                mix.right[i] = m_lowR.Process(mix.right[i]);
            }
        }
    }

private:
    bool m_lowPassed;
    Biquad m_highL, m_highR, m_lowL, m_lowR;
};

// A piece of a track's part into the mix, and its share into the echo's send.
void AddPiece(const Track& track, const StereoBuffer& piece, StereoBuffer& mix, StereoBuffer& send) {
    const auto at = static_cast<std::size_t>(piece.Origin() - mix.Origin());
    for (std::size_t k = 0; k < piece.left.size(); ++k) {
        const float l = piece.left[k];
        const float r = piece.right[k];
        mix.left[at + k] += l;
        mix.right[at + k] += r;
        send.left[at + k] += l * track.delaySend;
        send.right[at + k] += r * track.delaySend;
    }
}

// Where a pass over the song stands: the echo and the output filters carry the song's past from
// block to block (each note renders from its own start), so a copy taken between blocks plays on
// from there with the very samples a pass from the start makes.
struct Player {
    explicit Player(const Song& song) : echo(song), shape(song) {}
    Echo echo;
    OutputShape shape;
    std::int64_t next = 0;  // the next block's first frame
};

// Plays on up to frame `end`, a block at a time, each block handed to `take` echoed and filtered.
// The tracks' parts are made by `helpers` threads as well as this one, and added here in order.
template <typename Take>
void PlayOn(const Song& song, int helpers, Player& player, std::int64_t end, Take&& take) {
    StereoBuffer mix(kBlockFrames), send(kBlockFrames);
    TrackParts parts(song, player.next, end, kBlockFrames, helpers);
    // A pass may end within a block (a short loop's parked start); the next goes on from there.
    for (std::int64_t n = 0; player.next < end; player.next += n) {
        n = std::min(kBlockFrames, end - player.next);
        mix.Reset(player.next, n);
        send.Reset(player.next, n);
        for (const Track& track : song.tracks) {
            for (const StereoBuffer& piece : parts.Next()) AddPiece(track, piece, mix, send);
            parts.Release();
        }
        player.echo.Process(send, mix);
        player.shape.Process(mix);
        take(mix);
    }
}

// The finished clip's memory holds floats for the first half of the loop until it is converted
// (a float is two 16-bit samples), which spares the later passes playing that half again. The
// conversion writes frame by frame behind the reading, so it never overwrites a float still unread.
class ParkedHalf {
public:
    explicit ParkedHalf(ClipData& clip) : m_clip(clip) {}
    // How many of the first frames fit: a whole number of blocks, so the rest of the loop can be
    // played on from a block's start.
    static std::int64_t Capacity(std::int64_t loopFrames) { return loopFrames / 2 / kBlockFrames * kBlockFrames; }
    void Put(std::int64_t frame, float l, float r) {
        std::memcpy(Slot(m_clip.left, frame), &l, sizeof l);
        std::memcpy(Slot(m_clip.right, frame), &r, sizeof r);
    }
    float Get(std::int64_t frame, int channel) const {
        float x = 0.0f;
        std::memcpy(&x, Slot(channel == 0 ? m_clip.left : m_clip.right, frame), sizeof x);
        return x;
    }

private:
    static unsigned char* Slot(std::vector<std::int16_t>& samples, std::int64_t frame) {
        return reinterpret_cast<unsigned char*>(samples.data()) + static_cast<std::size_t>(frame) * sizeof(float);
    }
    static const unsigned char* Slot(const std::vector<std::int16_t>& samples, std::int64_t frame) {
        return reinterpret_cast<const unsigned char*>(samples.data()) + static_cast<std::size_t>(frame) * sizeof(float);
    }
    ClipData& m_clip;
};

// The loop as it finally sounds, before levelling: its start with what the song plays past the
// loop's end (note releases, echoes) added onto it, which is what playing the loop round and round
// puts there, so the seam is continuous; then the first half parked; the rest as the song plays.
// The start is parked too, unless the loop is too short to have room for it.
class Loop {
public:
    Loop(const Song& song, int helpers, ClipData& clip)
        : m_song(song),
          m_helpers(helpers),
          m_frames(LoopFrames(song.bpm, song.measures)),
          m_startFrames(std::min(m_frames, static_cast<std::int64_t>(kTailSeconds * kSampleRate))),
          m_startParked(m_startFrames <= m_frames / 2),
          m_start(m_startParked ? 0 : m_startFrames),
          m_parked(clip),
          m_parkedEnd(std::max(ParkedHalf::Capacity(m_frames), m_startFrames)),
          m_secondHalf(song) {
        Player player(song);
        auto take = [&](const StereoBuffer& block) {
            for (std::int64_t k = 0; k < block.Frames(); ++k) {
                const std::int64_t i = block.Origin() + k;
                const auto from = static_cast<std::size_t>(k);
                const float l = block.left[from], r = block.right[from];
                if (i < m_start.Frames()) {
                    m_start.left[static_cast<std::size_t>(i)] = l;
                    m_start.right[static_cast<std::size_t>(i)] = r;
                } else if (i < m_parkedEnd) {
                    m_parked.Put(i, l, r);
                } else if (i >= m_frames) {
                    AddOntoStart(i % m_frames, l, r);
                }
            }
        };
        PlayOn(song, helpers, player, m_parkedEnd, take);
        m_secondHalf = player;
        PlayOn(song, helpers, player, m_frames + m_startFrames, take);
    }
    std::int64_t Frames() const { return m_frames; }

    // Hands every frame in order to `take(frame, left, right)`.
    template <typename Take>
    void Play(Take&& take) const {
        for (std::int64_t i = 0; i < m_parkedEnd; ++i) {
            if (i < m_start.Frames())
                take(i, m_start.left[static_cast<std::size_t>(i)], m_start.right[static_cast<std::size_t>(i)]);
            else
                take(i, m_parked.Get(i, 0), m_parked.Get(i, 1));
        }
        Player player = m_secondHalf;
        PlayOn(m_song, m_helpers, player, m_frames, [&](const StereoBuffer& block) {
            for (std::int64_t k = 0; k < block.Frames(); ++k)
                take(block.Origin() + k, block.left[static_cast<std::size_t>(k)],
                     block.right[static_cast<std::size_t>(k)]);
        });
    }

private:
    void AddOntoStart(std::int64_t frame, float l, float r) {
        if (m_startParked) {
            m_parked.Put(frame, m_parked.Get(frame, 0) + l, m_parked.Get(frame, 1) + r);
            return;
        }
        m_start.left[static_cast<std::size_t>(frame)] += l;
        m_start.right[static_cast<std::size_t>(frame)] += r;
    }

    const Song& m_song;
    int m_helpers;
    std::int64_t m_frames;
    std::int64_t m_startFrames;
    bool m_startParked;
    StereoBuffer m_start;  // the start when it is not parked
    ParkedHalf m_parked;
    std::int64_t m_parkedEnd;
    Player m_secondHalf;
};

}  // namespace

double StepFrames(float bpm) {
    return 60.0 * kAudioSampleRate / (4.0 * static_cast<double>(bpm));
}

std::int64_t LoopFrames(float bpm, int measures) {
    return std::llround(StepFrames(bpm) * 16.0 * measures);
}

// A theme is as long as a minute, so it is never held whole as floats: the finished 16-bit clip's
// memory is all it takes. The song is played through once, which gathers what the tail folds onto
// the loop's start and parks the first half; the loop is then read twice, its second half played
// again each time: once to measure its loudness, once to level it, limit its peaks and convert it.
ClipData RenderSong(const Song& song) {
    return RenderSong(song, TrackParts::HelpersForThisMachine());
}

ClipData RenderSong(const Song& song, int helpers) {
    ClipData clip;
    clip.frames = LoopFrames(song.bpm, song.measures);
    clip.left.resize(static_cast<std::size_t>(clip.frames));
    clip.right.resize(static_cast<std::size_t>(clip.frames));
    const Loop loop(song, helpers, clip);
    const std::int64_t loopFrames = loop.Frames();

    // The limiter reads the loop as a ring: its last frames before its first.
    constexpr std::int64_t kDelay = PeakLimiter::kDelay;
    StereoBuffer end(std::min(loopFrames, kDelay));
    LoudnessMeter meter(static_cast<std::size_t>(loopFrames), kAudioSampleRate);
    loop.Play([&](std::int64_t i, float l, float r) {
        meter.Add(l, r);
        const std::int64_t e = i - (loopFrames - end.Frames());
        if (e >= 0) end.left[static_cast<std::size_t>(e)] = l, end.right[static_cast<std::size_t>(e)] = r;
    });
    const float measured = meter.Result();
    const float gain = measured > -70.0f ? DbToGain(kMusicLoudness - measured) : 1.0f;

    PeakLimiter limiter(kPeakCeilingDb);
    // The frames read but not yet given their gain, and the first frames' peaks, read again at the end.
    StereoBuffer pending(kDelay + 1);
    std::vector<float> firstPeaks(static_cast<std::size_t>(std::min(loopFrames, kDelay)));
    std::int64_t written = 0;
    auto read = [&](float peak) {
        float g = 1.0f;
        if (!limiter.Read(peak, &g)) return;
        const auto slot = static_cast<std::size_t>(written % pending.Frames());
        clip.left[static_cast<std::size_t>(written)] = ToPcm(pending.left[slot] * g);
        clip.right[static_cast<std::size_t>(written)] = ToPcm(pending.right[slot] * g);
        ++written;
    };
    auto peakOf = [](float l, float r) { return std::max(std::fabs(l), std::fabs(r)); };
    for (std::int64_t i = -kDelay; i < 0; ++i) {
        const auto e =
            static_cast<std::size_t>(((i % loopFrames) + loopFrames) % loopFrames - (loopFrames - end.Frames()));
        read(peakOf(end.left[e] * gain, end.right[e] * gain));
    }
    loop.Play([&](std::int64_t i, float l, float r) {
        const float sl = l * gain, sr = r * gain;
        const auto slot = static_cast<std::size_t>(i % pending.Frames());
        pending.left[slot] = sl;
        pending.right[slot] = sr;
        if (i < static_cast<std::int64_t>(firstPeaks.size())) firstPeaks[static_cast<std::size_t>(i)] = peakOf(sl, sr);
        read(peakOf(sl, sr));
    });
    for (std::int64_t i = 0; i < kDelay; ++i) read(firstPeaks[static_cast<std::size_t>(i % loopFrames)]);
    return clip;
}

}  // namespace zorblent::synth
