/*
 * Packs one round into a small binary file and reads it back bit for bit. The writer and
 * BodyDecoder both predict each frame and audio answer from the ones before, and only the
 * differences are stored, as short variable-length integers; the body is then compressed behind a
 * plain header. Both sides must therefore start from the same state, make the same predictions
 * with the same arithmetic and update their history at the same points. A change to the order of
 * fields or to a prediction on one side needs the same change on the other.
 */
#include "engine/replay/RoundReplay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/audio/AudioFormat.h"
#include "engine/replay/ReplayBytes.h"
#include "engine/replay/ZlibStream.h"
#include "platform/FrameClockGrid.h"

namespace zorblent {

namespace {

constexpr std::uint8_t kMagic[4] = {'Z', 'R', 'P', 'L'};
// Magic, format version, rules version and body size: 14 bytes, laid out alike in both formats. A
// ticket, when there is one, follows them.
constexpr std::size_t kHeaderBytes = 4 + 2 + 4 + 4;
constexpr std::size_t kMaxKeyBytes = 64;
constexpr std::size_t kMaxHandlerBytes = 64;
constexpr std::uint64_t kMaxPrefs = 1024;
constexpr std::uint64_t kMaxAnswersPerStep = 4096;
constexpr int kMaxStage = 255;
// A frame takes some 10 bytes of body; 16 bytes a step leaves room for the rarer large ones. So a
// forged size cannot make the decoder reserve memory it would never fill.
constexpr auto kMaxUnpackedBodyBytes = static_cast<std::uint32_t>(kMaxRoundReplaySteps * 16);

// Stands where a step's kind would, so no step kind may take this value.
constexpr std::uint8_t kEndOfSteps = 0xFF;

// The start's flag byte.
enum StartFlags : std::uint8_t {
    kHasAudioSources = 1u << 0,
    kThroughTutorial = 1u << 1,
};

// Which parts of a frame differ from the frame before.
enum FrameBits : std::uint8_t {
    kDelta = 1u << 0,      // off the frame clock's grid: the float itself
    kRealTime = 1u << 1,   // not the last real time plus this delta
    kTickCount = 1u << 2,  // not the last tick count plus the real time's whole milliseconds since
    kScreen = 1u << 3,
    kKeys = 1u << 4,
    kTouches = 1u << 5,
    kAnswers = 1u << 6,
    kDeltaSteps = 1u << 7,  // on the frame clock's grid: the change in steps from the delta before
};

constexpr double kMaxDeltaSteps = 1u << 24;  // every whole number of steps up to it is exact in a float

// The delta in whole steps of the hosts' frame clock grid, or 0 when it is not on the grid.
std::uint32_t DeltaSteps(float delta) {
    // The test is written as a negated "in range" so that a NaN delta, which fails every
    // comparison, also gives 0.
    const double steps = static_cast<double>(delta) * kFrameClockStepsPerSecond;
    if (!(steps >= 1.0 && steps <= kMaxDeltaSteps) || std::floor(steps) != steps) return 0;
    return static_cast<std::uint32_t>(steps);
}

float DeltaOfSteps(std::uint32_t steps) {
    return static_cast<float>(static_cast<double>(steps) / kFrameClockStepsPerSecond);
}

// The frame that both sides pretend came before the first one. A round whose first delta is
// exactly 1/60 s stores no delta for it.
FrameInput FirstPrediction() {
    FrameInput f;
    f.unscaledDeltaTime = 1.0f / 60.0f;
    return f;
}

std::uint32_t WholeMilliseconds(double realTime) {
    // The cast keeps the low 32 bits. Only differences of these values are used, and unsigned
    // subtraction gives the right difference even across a wrap.
    return static_cast<std::uint32_t>(std::llround(realTime * 1000.0));
}

// The system's tick count runs beside the real-time clock from another origin: it is predicted to
// keep its distance.
std::uint32_t PredictedTick(const FrameInput& last, double realTime) {
    // For example, a last frame at 1.000 s with tick 5000 and a new one at 1.017 s predict tick
    // 5000 + (1017 - 1000) = 5017.
    return last.tickCount + (WholeMilliseconds(realTime) - WholeMilliseconds(last.realTimeSinceStartup));
}

double PredictedRealTime(const FrameInput& last, float delta) {
    return last.realTimeSinceStartup + static_cast<double>(delta);
}

bool SameScreen(const FrameInput& a, const FrameInput& b) {
    return a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight && a.safeLeft == b.safeLeft &&
           a.safeRight == b.safeRight && a.safeTop == b.safeTop && a.safeBottom == b.safeBottom;
}

// The slot of each question's history; the journal's letters.
constexpr std::string_view kAnswerKinds = "fcptils";

std::size_t AnswerSlot(char kind) {
    // The place in the string is the slot in the history arrays: 'f' is 0, 't' is 3. An unknown
    // letter gives npos, which callers must check before indexing.
    return kAnswerKinds.find(kind);
}

// A music position is a whole number of the mixer's sample frames, heard on the clock the frame
// deltas come from: it is stored, under its own letter, as the frames it moved beyond the last
// position plus this frame's delta, some jitter. A position off the sample grid (a pitch in
// between) takes the prediction below.
constexpr char kTimeInFrames = 'T';
constexpr double kMaxTimeFrames = 1ull << 40;

std::int64_t TimeFrames(float time) {
    return std::llround(static_cast<double>(time) * kAudioSampleRate);
}

float TimeOfFrames(std::int64_t frames) {
    return static_cast<float>(FramesToSeconds(static_cast<double>(frames)));
}

// The time's frame count when it is exactly one (so the decoder makes the same float of it).
std::optional<std::int64_t> ExactTimeFrames(float time) {
    // The comparison also turns away NaN, and the upper bound keeps the rounding to a 64-bit count
    // in range.
    if (!(time >= 0.0f) || static_cast<double>(time) * kAudioSampleRate > kMaxTimeFrames) return std::nullopt;
    const std::int64_t frames = TimeFrames(time);
    // The time is taken back from the count and compared as bits, so a count is used only where
    // the decoder will rebuild this very float.
    if (BitsAs<std::uint32_t>(TimeOfFrames(frames)) != BitsAs<std::uint32_t>(time)) return std::nullopt;
    return frames;
}

std::int64_t PredictedTimeFrames(std::uint32_t prevTimeBits, float delta) {
    // A damaged file may hold any float in either; such a value predicts nothing.
    const auto frames = [](float seconds) {
        return std::isfinite(seconds) && std::fabs(seconds) <= 1e9f ? TimeFrames(seconds) : 0;
    };
    // If the music stood at sample frame 1000 and this delta is worth 800, frame 1800 is
    // predicted; a position at 1824 is then stored as 24.
    return frames(BitsAs<float>(prevTimeBits)) + frames(delta);
}

// Each kind of answer is predicted to go on as it went (a playing music's position advances by
// about a frame each frame); what is stored is the difference of the bit patterns, which is small.
std::uint32_t Predict(std::uint32_t prev, std::uint32_t prevPrev) {
    // A straight line through the last two values: 100 and then 110 predict 120. The arithmetic is
    // unsigned, so it wraps in the same way on both sides instead of overflowing.
    return prev + (prev - prevPrev);
}

void PutHeader(std::vector<std::uint8_t>& file, std::uint32_t rulesVersion, std::uint32_t bodySize,
               std::string_view ticket) {
    ByteWriter w(file);
    for (std::uint8_t b : kMagic) w.U8(b);
    // The format number tells the reader whether a ticket follows. A round without one gets the
    // plain format and no length byte.
    w.U16(ticket.empty() ? kRoundReplayFormatVersion : kTicketedReplayFormatVersion);
    w.U32(rulesVersion);
    w.U32(bodySize);
    if (ticket.empty()) return;
    // The length takes one byte, so the body of a file with a 10-byte ticket begins at 14 + 1 + 10
    // = 25.
    w.U8(static_cast<std::uint8_t>(ticket.size()));
    for (char c : ticket) w.U8(static_cast<std::uint8_t>(c));
}

// A file's header: its format, rules version, body size and ticket, and where its body begins.
struct Header {
    std::uint16_t format = 0;
    std::uint32_t rulesVersion = 0;
    std::uint32_t bodySize = 0;
    std::string ticket;
    std::size_t bodyAt = kHeaderBytes;
};

// False when the file is no replay at all; a format this build does not read is left to the caller.
bool ReadHeader(std::span<const std::uint8_t> file, Header* header, bool* ticketDamaged) {
    ByteReader in(file);
    // The size is checked first, so the fixed fields below are known to be there.
    bool magic = file.size() >= kHeaderBytes;
    for (std::uint8_t b : kMagic) magic = magic && in.U8() == b;
    if (!magic) return false;
    header->format = in.U16();
    header->rulesVersion = in.U32();
    header->bodySize = in.U32();
    *ticketDamaged = false;
    if (header->format == kTicketedReplayFormatVersion) {
        const std::size_t length = in.U8();
        // In a file cut short inside the ticket, U8 returns zeros and the loop still ends after at
        // most 255 rounds; Good() then reports the damage.
        for (std::size_t i = 0; i < length; ++i) header->ticket.push_back(static_cast<char>(in.U8()));
        // May point past the end of the file when the ticket is cut short, so ticketDamaged has to
        // be checked before this is used.
        header->bodyAt = kHeaderBytes + 1 + length;
        *ticketDamaged = !in.Good() || !IsReplayTicketId(header->ticket);
    }
    return true;
}

bool ReadableFormat(std::uint16_t format) {
    return format == kRoundReplayFormatVersion || format == kTicketedReplayFormatVersion;
}

}  // namespace

bool IsReplayTicketId(std::string_view id) {
    // An empty id is not a ticket: elsewhere an empty string means that the round was played
    // without one.
    if (id.empty() || id.size() > kMaxReplayTicketBytes) return false;
    for (char c : id) {
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

RoundReplayWriter::RoundReplayWriter(std::size_t reserveBytes) {
    m_body.reserve(reserveBytes);
    m_ticket.reserve(kMaxReplayTicketBytes);
}

// Starts a new round in the same buffers, so one writer can serve many rounds. All history is
// reset to what BodyDecoder starts with, and the fields are written in the order in which its
// Start and Prefs read them.
void RoundReplayWriter::Begin(const RoundReplayStart& start, std::span<const ReplayPref> prefs) {
    m_body.clear();
    m_rulesVersion = start.rulesVersion;
    // A ticket id no server issues is not written: the round is kept as one played without one.
    m_ticket.assign(IsReplayTicketId(start.ticket) ? start.ticket : std::string_view{});
    m_last = FirstPrediction();
    m_answerPrev.fill(0);
    m_lastLetters = {};
    m_answerPrevPrev.fill(0);
    ByteWriter w(m_body);
    // The stage is kept in one byte, so only 0 to 255 survive.
    w.U8(static_cast<std::uint8_t>(start.stage));
    for (std::uint32_t word : start.randomState) w.U32(word);
    w.F32(start.musicStartSeek);
    w.F64(start.frameClock);
    w.Signed(start.coinsShown);
    w.F32(start.coinBounceTime);
    w.U8(static_cast<std::uint8_t>((start.audioSources ? kHasAudioSources : 0) |
                                   (start.throughTutorial ? kThroughTutorial : 0)));
    w.Varint(prefs.size());
    // Each preference is its key, a type byte (1 for float, 0 for int) and then the value in that
    // type's form.
    for (const ReplayPref& p : prefs) {
        w.Text(p.key);
        w.U8(p.isFloat ? 1 : 0);
        if (p.isFloat) {
            w.F32(p.floatValue);
        } else {
            w.Signed(p.intValue);
        }
    }
}

// A music position that is exactly a whole number of sample frames is marked 'T' and stored as a
// count; any other one keeps 't' and is stored by its bit pattern.
char LetterOf(const AudioAnswer& a) {
    return a.kind == 't' && ExactTimeFrames(a.value) ? kTimeInFrames : a.kind;
}

// A step's answers begin with their letters, or with 0 when they are the letters of the step before
// (as nearly every frame's are: the game asks the same questions frame after frame).
void RoundReplayWriter::Answers(std::span<const AudioAnswer> answers, float delta) {
    ByteWriter w(m_body);
    ReplayAnswerLetters letters;
    letters.count = answers.size();
    for (std::size_t i = 0; i < std::min(answers.size(), letters.letters.size()); ++i)
        letters.letters[i] = LetterOf(answers[i]);
    if (letters == m_lastLetters && letters.Listed()) {
        w.Varint(0);
    } else {
        // The count is written plus one because 0 already means "same letters as before": three
        // answers give a 4 followed by three letters.
        w.Varint(answers.size() + 1);
        for (const AudioAnswer& a : answers) w.U8(static_cast<std::uint8_t>(LetterOf(a)));
        m_lastLetters = letters;
    }
    for (const AudioAnswer& a : answers) {
        const std::size_t slot = AnswerSlot(a.kind);
        const auto bits = BitsAs<std::uint32_t>(a.value);
        if (slot == std::string_view::npos) {
            w.U32(bits);  // not a question the journal asks; the decoder refuses it
            continue;
        }
        const std::optional<std::int64_t> frames = a.kind == 't' ? ExactTimeFrames(a.value) : std::nullopt;
        if (frames) {
            // The delta is added inside the prediction, so music playing at normal speed leaves
            // only the jitter to store.
            w.Signed(*frames - PredictedTimeFrames(m_answerPrev[slot], delta));
        } else {
            // Read as signed, a small step back stays small: a difference of 0xFFFFFFFF is -1 and
            // takes one byte.
            w.Signed(static_cast<std::int32_t>(bits - Predict(m_answerPrev[slot], m_answerPrevPrev[slot])));
        }
        // The older value must move first, before it is overwritten. The bits are kept for 'T'
        // answers too, so a later 't' answer finds the same history on both sides.
        m_answerPrevPrev[slot] = m_answerPrev[slot];
        m_answerPrev[slot] = bits;
    }
}

// Compares the frame with what the decoder would guess, sets a bit for each part that differs and
// writes only those parts, in the order of the decoder's reads. A steady frame without input or
// answers takes two bytes: the kind and an empty bit set.
void RoundReplayWriter::Frame(const FrameInput& in, std::span<const AudioAnswer> answers) {
    // The real time is predicted from this frame's own delta and the tick from this frame's own
    // real time, so the decoder has to restore delta, real time and tick in that order.
    const double predictedReal = PredictedRealTime(m_last, in.unscaledDeltaTime);
    const std::uint32_t predictedTick = PredictedTick(m_last, in.realTimeSinceStartup);
    const std::uint32_t deltaSteps = DeltaSteps(in.unscaledDeltaTime);
    std::uint8_t bits = 0;
    // Floats are compared by their bits, so that 0.0 and -0.0 count as different and an unchanged
    // NaN counts as the same.
    if (BitsAs<std::uint32_t>(in.unscaledDeltaTime) != BitsAs<std::uint32_t>(m_last.unscaledDeltaTime))
        bits |= deltaSteps != 0 ? kDeltaSteps : kDelta;
    if (BitsAs<std::uint64_t>(in.realTimeSinceStartup) != BitsAs<std::uint64_t>(predictedReal)) bits |= kRealTime;
    if (in.tickCount != predictedTick) bits |= kTickCount;
    if (!SameScreen(in, m_last)) bits |= kScreen;
    // Held keys carry over from frame to frame, but the decoder clears the keys that went down, so
    // any such key needs the bit even when the held set is unchanged.
    if (in.keysHeld != m_last.keysHeld || in.keysDown != 0) bits |= kKeys;
    if (in.touchCount != 0) bits |= kTouches;
    if (!answers.empty()) bits |= kAnswers;

    ByteWriter w(m_body);
    w.U8(static_cast<std::uint8_t>(ReplayStepKind::Frame));
    w.U8(bits);
    if (bits & kDelta) w.F32(in.unscaledDeltaTime);
    // If the last delta was off the grid, DeltaSteps gives 0 for it and the full number of steps
    // is stored.
    if (bits & kDeltaSteps)
        w.Signed(static_cast<std::int64_t>(deltaSteps) -
                 static_cast<std::int64_t>(DeltaSteps(m_last.unscaledDeltaTime)));
    // The difference between the two bit patterns, not between the times: neighbouring doubles
    // differ by 1, so a rounding error costs a byte while the exact value is still restored.
    if (bits & kRealTime)
        w.Signed(static_cast<std::int64_t>(BitsAs<std::uint64_t>(in.realTimeSinceStartup) -
                                           BitsAs<std::uint64_t>(predictedReal)));
    // With tick 5017 predicted, a real tick of 5016 is stored as -1.
    if (bits & kTickCount) w.Signed(static_cast<std::int32_t>(in.tickCount - predictedTick));
    if (bits & kScreen) {
        w.Varint(static_cast<std::uint32_t>(in.screenWidth));
        w.Varint(static_cast<std::uint32_t>(in.screenHeight));
        w.F32(in.safeLeft);
        w.F32(in.safeRight);
        w.F32(in.safeTop);
        w.F32(in.safeBottom);
    }
    if (bits & kKeys) {
        w.Varint(in.keysHeld);
        w.Varint(in.keysDown);
    }
    if (bits & kTouches) {
        w.Varint(static_cast<std::uint32_t>(in.touchCount));
        // Touches are listed in full each time; nothing about them is predicted from the frame
        // before.
        for (int i = 0; i < in.touchCount; ++i) {
            const Touch& t = in.touches[static_cast<std::size_t>(i)];
            w.Signed(t.fingerId);
            w.F32(t.position.x);
            w.F32(t.position.y);
            w.U8(static_cast<std::uint8_t>(t.phase));
        }
    }
    // Comes last because the decoder needs this frame's delta to rebuild the music positions.
    if (bits & kAnswers) Answers(answers, in.unscaledDeltaTime);
    m_last = in;
}

void RoundReplayWriter::Press(std::string_view handler, std::span<const AudioAnswer> answers) {
    ByteWriter w(m_body);
    w.U8(static_cast<std::uint8_t>(ReplayStepKind::Press));
    w.Text(handler);
    // No frame time passes during a press, so music is predicted to stand where it was. The
    // answers are written even when there are none, as this step has no bit to say so.
    Answers(answers, 0.0f);
}

void RoundReplayWriter::AppPause(bool paused, std::span<const AudioAnswer> answers) {
    ByteWriter w(m_body);
    w.U8(static_cast<std::uint8_t>(paused ? ReplayStepKind::AppPause : ReplayStepKind::AppResume));
    Answers(answers, 0.0f);
}

std::vector<std::uint8_t> RoundReplayWriter::Finish() const {
    // Works on a copy, so the round can go on being recorded and Finish can be called again later.
    std::vector<std::uint8_t> body = m_body;
    body.push_back(kEndOfSteps);
    const std::vector<std::uint8_t> packed = DeflateZlibStream(body);
    std::vector<std::uint8_t> file;
    file.reserve(kHeaderBytes + 1 + m_ticket.size() + packed.size());
    // The size given is that of the unpacked body, end mark included; the decoder makes its buffer
    // exactly that large.
    PutHeader(file, m_rulesVersion, static_cast<std::uint32_t>(body.size()), m_ticket);
    file.insert(file.end(), packed.begin(), packed.end());
    return file;
}

std::vector<std::uint8_t> EncodeRoundReplay(const RoundReplay& replay) {
    // Eight bytes a step is only a first guess at the size; the buffer grows if the round needs
    // more.
    RoundReplayWriter writer(replay.steps.size() * 8 + 256);
    writer.Begin(replay.start, replay.prefs);
    for (const ReplayStep& step : replay.steps) {
        const std::span<const AudioAnswer> answers = replay.AnswersOf(step);
        switch (step.kind) {
            case ReplayStepKind::Frame:
                writer.Frame(step.input, answers);
                break;
            case ReplayStepKind::Press:
                writer.Press(step.handler, answers);
                break;
            case ReplayStepKind::AppPause:
            case ReplayStepKind::AppResume:
                writer.AppPause(step.kind == ReplayStepKind::AppPause, answers);
                break;
        }
    }
    return writer.Finish();
}

namespace {

// Reads an unpacked body back into steps, mirroring RoundReplayWriter field by field. It keeps the
// same history: the last frame, the last two values of each answer kind and the last list of
// letters. With a visitor it hands over each step as soon as it is read and keeps no others.
class BodyDecoder {
public:
    BodyDecoder(std::span<const std::uint8_t> body, RoundReplay& out, const ReplayStepVisitor* visit)
        : m_in(body), m_out(out), m_visit(visit) {}

    bool Decode(std::string* error) {
        if (!Start() || !Prefs()) return Fail(error, "its beginning is damaged");
        m_last = FirstPrediction();
        for (;;) {
            const std::uint8_t kind = m_in.U8();
            // Checked before the kind is used: past the end U8 returns 0, which would pass for a
            // step kind.
            if (!m_in.Good()) return Fail(error, "it is cut short: the end of its steps is missing");
            if (kind == kEndOfSteps) break;
            if (m_count == kMaxRoundReplaySteps)
                return Fail(error, "it holds more than " + std::to_string(kMaxRoundReplaySteps) +
                                       " steps, more than any round");
            if (!Step(kind, error)) return false;
        }
        if (!m_in.AtEnd()) return Fail(error, "it holds bytes after its end");
        return true;
    }

private:
    bool Fail(std::string* error, std::string_view why) {
        // The first message stays, so a more exact one set deeper down is not replaced.
        if (error->empty()) *error = "the replay is damaged: " + std::string(why);
        return false;
    }

    bool Start() {
        RoundReplayStart& s = m_out.start;
        s.stage = m_in.U8();
        for (std::uint32_t& word : s.randomState) word = m_in.U32();
        s.musicStartSeek = m_in.F32();
        s.frameClock = m_in.F64();
        const std::int64_t coinsShown = m_in.Signed();
        // A number beyond int is clamped here and then no longer equals the value read, so the
        // check below refuses it: 3000000000 becomes 2147483647.
        s.coinsShown = static_cast<int>(std::clamp<std::int64_t>(coinsShown, INT32_MIN, INT32_MAX));
        s.coinBounceTime = m_in.F32();
        const std::uint8_t flags = m_in.U8();
        s.audioSources = (flags & kHasAudioSources) != 0;
        s.throughTutorial = (flags & kThroughTutorial) != 0;
        // One check after all the reads is enough, since a failed reader stays failed. Unknown
        // flag bits are refused as well.
        return m_in.Good() && (flags & ~(kHasAudioSources | kThroughTutorial)) == 0 && s.stage <= kMaxStage &&
               std::isfinite(s.musicStartSeek) && std::isfinite(s.frameClock) && std::isfinite(s.coinBounceTime) &&
               s.coinsShown == coinsShown &&
               (s.randomState[0] | s.randomState[1] | s.randomState[2] | s.randomState[3]) != 0;
    }

    bool Prefs() {
        const std::uint64_t count = m_in.Varint();
        // Checked before the list is sized, so a damaged count cannot ask for a huge one.
        if (count > kMaxPrefs) return false;
        m_out.prefs.resize(static_cast<std::size_t>(count));
        for (ReplayPref& p : m_out.prefs) {
            p.key = m_in.Text(kMaxKeyBytes);
            const std::uint8_t type = m_in.U8();
            if (type > 1 || p.key.empty()) return false;
            p.isFloat = type == 1;
            if (p.isFloat) {
                // The game saves no value that is not a number: such a value is a damaged or made-up
                // file, and would pass any range rule that compares with it.
                p.floatValue = m_in.F32();
                if (!std::isfinite(p.floatValue)) return false;
            } else {
                const std::int64_t v = m_in.Signed();
                if (v < INT32_MIN || v > INT32_MAX) return false;
                p.intValue = static_cast<int>(v);
            }
        }
        return m_in.Good();
    }

    bool Answers(ReplayStep& step, float delta) {
        const std::uint64_t listed = m_in.Varint();
        // "Same letters as before" needs an earlier list that was kept whole.
        if (listed == 0 && !m_lastLetters.Listed()) return false;
        const std::uint64_t count = listed == 0 ? m_lastLetters.count : listed - 1;
        // Every answer takes at least one byte, so a count above the bytes left cannot be true and
        // is refused before the list grows.
        if (count > kMaxAnswersPerStep || count > m_in.Remaining()) return false;
        // The answers of all held steps share one list, and a step keeps its start and count
        // instead of a pointer, because the list may move as it grows.
        step.firstAnswer = static_cast<std::uint32_t>(m_out.answers.size());
        step.answerCount = static_cast<std::uint32_t>(count);
        if (listed != 0) {
            m_lastLetters = {};
            m_lastLetters.count = static_cast<std::size_t>(count);
        }
        // The letters first (kept in the answers' kinds for a moment), then the values.
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto index = static_cast<std::size_t>(i);
            char letter = index < m_lastLetters.letters.size() ? m_lastLetters.letters[index] : '\0';
            if (listed != 0) {
                letter = static_cast<char>(m_in.U8());
                if (index < m_lastLetters.letters.size()) m_lastLetters.letters[index] = letter;
            }
            m_out.answers.push_back({letter, 0.0f});
        }
        for (std::uint64_t i = 0; i < count; ++i) {
            AudioAnswer& answer = m_out.answers[step.firstAnswer + static_cast<std::size_t>(i)];
            const char letter = answer.kind;
            // Outside the file format there is only 't'; both forms also share one slot of
            // history.
            const char kind = letter == kTimeInFrames ? 't' : letter;
            const std::size_t slot = AnswerSlot(kind);
            if (slot == std::string_view::npos || !IsAudioAnswerKind(kind)) return false;
            const std::int64_t diff = m_in.Signed();
            std::uint32_t bits = 0;
            if (letter == kTimeInFrames) {
                const std::int64_t predicted = PredictedTimeFrames(m_prev[slot], delta);
                // The difference is bounded before it is added, so the sum cannot overflow.
                if (diff < -static_cast<std::int64_t>(kMaxTimeFrames) ||
                    diff > static_cast<std::int64_t>(kMaxTimeFrames))
                    return false;
                const std::int64_t frames = predicted + diff;
                if (frames < 0 || frames > static_cast<std::int64_t>(kMaxTimeFrames)) return false;
                bits = BitsAs<std::uint32_t>(TimeOfFrames(frames));
            } else {
                if (diff < INT32_MIN || diff > INT32_MAX) return false;
                bits = Predict(m_prev[slot], m_prevPrev[slot]) +
                       static_cast<std::uint32_t>(static_cast<std::int32_t>(diff));
            }
            m_prevPrev[slot] = m_prev[slot];
            m_prev[slot] = bits;
            // Replaces the stored letter with the real kind, now that the value is known.
            answer = {kind, BitsAs<float>(bits)};
        }
        return m_in.Good();
    }

    bool Frame(ReplayStep& step) {
        const std::uint8_t bits = m_in.U8();
        // The writer sets at most one of the two, as a delta is stored either as a float or in
        // steps.
        if ((bits & kDelta) && (bits & kDeltaSteps)) return false;
        // Starts as a copy of the last frame, so each part without a bit simply repeats. Keys
        // going down and touches belong to one frame only and are cleared.
        FrameInput in = m_last;
        in.keysDown = 0;
        in.touchCount = 0;
        in.touches = {};
        if (bits & kDelta) in.unscaledDeltaTime = m_in.F32();
        if (bits & kDeltaSteps) {
            const std::int64_t steps = static_cast<std::int64_t>(DeltaSteps(m_last.unscaledDeltaTime)) + m_in.Signed();
            if (steps < 1 || steps > static_cast<std::int64_t>(kMaxDeltaSteps)) return false;
            in.unscaledDeltaTime = DeltaOfSteps(static_cast<std::uint32_t>(steps));
        }
        // Must use the delta just restored, just as the tick below must use the corrected real
        // time; the writer predicted from those values.
        in.realTimeSinceStartup = PredictedRealTime(m_last, in.unscaledDeltaTime);
        if (bits & kRealTime) {
            const auto residual = static_cast<std::uint64_t>(m_in.Signed());
            // Unsigned addition wraps, so a difference stored as negative brings the bit pattern
            // back down to the exact value.
            in.realTimeSinceStartup = BitsAs<double>(BitsAs<std::uint64_t>(in.realTimeSinceStartup) + residual);
        }
        const std::int64_t tickDiff = (bits & kTickCount) ? m_in.Signed() : 0;
        if (tickDiff < INT32_MIN || tickDiff > INT32_MAX) return false;
        in.tickCount = PredictedTick(m_last, in.realTimeSinceStartup) +
                       static_cast<std::uint32_t>(static_cast<std::int32_t>(tickDiff));
        if (bits & kScreen) {
            const std::uint64_t w = m_in.Varint(), h = m_in.Varint();
            constexpr std::uint64_t kMaxScreen = 1u << 16;
            if (w == 0 || h == 0 || w > kMaxScreen || h > kMaxScreen) return false;
            in.screenWidth = static_cast<int>(w);
            in.screenHeight = static_cast<int>(h);
            in.safeLeft = m_in.F32();
            in.safeRight = m_in.F32();
            in.safeTop = m_in.F32();
            in.safeBottom = m_in.F32();
        }
        if (bits & kKeys) {
            const std::uint64_t held = m_in.Varint(), down = m_in.Varint();
            // One bit for each key below Key::Count; a bit above them names no key, and the frame
            // is refused.
            constexpr std::uint64_t kAllKeys = (1u << static_cast<unsigned>(Key::Count)) - 1u;
            if ((held | down) & ~kAllKeys) return false;
            in.keysHeld = static_cast<std::uint32_t>(held);
            in.keysDown = static_cast<std::uint32_t>(down);
        }
        if (bits & kTouches) {
            const std::uint64_t count = m_in.Varint();
            // The writer sets the bit only when there are touches, so a count of zero is damage
            // too.
            if (count == 0 || count > FrameInput::kMaxTouches) return false;
            for (std::uint64_t i = 0; i < count; ++i) {
                Touch t;
                const std::int64_t finger = m_in.Signed();
                if (finger < INT32_MIN || finger > INT32_MAX) return false;
                t.fingerId = static_cast<int>(finger);
                t.position.x = m_in.F32();
                t.position.y = m_in.F32();
                const std::uint8_t phase = m_in.U8();
                if (phase > static_cast<std::uint8_t>(TouchPhase::Canceled)) return false;
                t.phase = static_cast<TouchPhase>(phase);
                in.AddTouch(t);
            }
        }
        step.input = in;
        // Set before the answers are read, which is fine because they use only the delta passed to
        // them.
        m_last = in;
        if (bits & kAnswers) return Answers(step, in.unscaledDeltaTime);
        return m_in.Good();
    }

    bool Step(std::uint8_t kind, std::string* error) {
        if (kind > static_cast<std::uint8_t>(ReplayStepKind::AppResume))
            return Fail(error, "a step of an unknown kind " + std::to_string(kind));
        // A visitor is handed one step at a time, and only that step is held.
        if (m_visit != nullptr) {
            // Clearing keeps the memory for the next step, and the step's answers then begin at
            // index 0 again.
            m_out.steps.clear();
            m_out.answers.clear();
        }
        ++m_count;
        // This reference holds only until the next step is added or the list is cleared, so a
        // visitor must copy what it wants to keep.
        ReplayStep& step = m_out.steps.emplace_back();
        step.kind = static_cast<ReplayStepKind>(kind);
        bool ok = false;
        switch (step.kind) {
            case ReplayStepKind::Frame:
                ok = Frame(step);
                break;
            case ReplayStepKind::Press:
                step.handler = m_in.Text(kMaxHandlerBytes);
                ok = !step.handler.empty() && Answers(step, 0.0f);
                break;
            case ReplayStepKind::AppPause:
            case ReplayStepKind::AppResume:
                ok = Answers(step, 0.0f);
                break;
        }
        if (!ok) return Fail(error, "step " + std::to_string(m_count) + " is malformed");
        // A visitor that returns false stops the decoding without a message from here, so an empty
        // error can mean that it simply had enough.
        return m_visit == nullptr || (*m_visit)(m_out, step);
    }

    ByteReader m_in;
    RoundReplay& m_out;
    const ReplayStepVisitor* m_visit = nullptr;
    std::size_t m_count = 0;
    FrameInput m_last;
    // Indexed by AnswerSlot; kAnswerKinds has seven letters, so its slots fit.
    std::array<std::uint32_t, 16> m_prev{};
    std::array<std::uint32_t, 16> m_prevPrev{};
    ReplayAnswerLetters m_lastLetters;
};

}  // namespace

std::optional<std::uint32_t> RoundReplayBodyBytes(std::span<const std::uint8_t> file) {
    Header header;
    bool ticketDamaged = false;
    // A damaged ticket does not matter here, since the body size stands before it in the fixed
    // part of the header.
    if (!ReadHeader(file, &header, &ticketDamaged) || !ReadableFormat(header.format)) return std::nullopt;
    return header.bodySize;
}

std::optional<std::string> RoundReplayTicket(std::span<const std::uint8_t> file) {
    Header header;
    bool ticketDamaged = false;
    if (!ReadHeader(file, &header, &ticketDamaged) || !ReadableFormat(header.format) || ticketDamaged)
        return std::nullopt;
    // An empty string means a sound header without a ticket; nullopt means that the file cannot be
    // read as a replay or that its ticket is damaged.
    return header.ticket;
}

namespace {

// Checks from the outside in: magic, format, ticket, size, compression and then the steps. Each
// check relies on the ones before it; the body's offset, for one, is valid only once the ticket is
// known to be whole.
bool Decode(std::span<const std::uint8_t> file, RoundReplay* out, const ReplayStepVisitor* visit, std::string* error) {
    *out = {};
    // BodyDecoder writes a message only into an empty error, so an old one must not be left here.
    error->clear();
    Header header;
    bool ticketDamaged = false;
    if (!ReadHeader(file, &header, &ticketDamaged)) {
        *error = "not a round replay";
        return false;
    }
    if (!ReadableFormat(header.format)) {
        *error = "a replay of format version " + std::to_string(header.format) + ", this build reads version " +
                 std::to_string(kRoundReplayFormatVersion) + " (and " + std::to_string(kTicketedReplayFormatVersion) +
                 ", a round played on a ticket)";
        return false;
    }
    if (ticketDamaged) {
        *error = "the replay is damaged: its round ticket is not a ticket's id";
        return false;
    }
    const std::uint32_t rulesVersion = header.rulesVersion;
    const std::uint32_t bodySize = header.bodySize;
    // Even a body without steps holds its end mark, so 0 is impossible. The upper limit is applied
    // before the buffer is made.
    if (bodySize == 0 || bodySize > kMaxUnpackedBodyBytes) {
        *error = "the replay is damaged: its size is impossible";
        return false;
    }
    std::vector<std::uint8_t> body(bodySize);
    if (!InflateZlibStream(file.subspan(header.bodyAt), body)) {
        *error = "the replay is damaged: its compressed body does not unpack";
        return false;
    }
    RoundReplay decoded;
    // Filled in before the body is read, so that a visitor already finds the rules version and the
    // ticket at the first step.
    decoded.start.rulesVersion = rulesVersion;
    decoded.start.ticket = std::move(header.ticket);
    // A frame takes some 10 bytes of body; a file of many tiny steps grows the list as it goes
    // rather than reserving for the most it could hold.
    if (visit == nullptr) decoded.steps.reserve(std::min<std::size_t>(bodySize / 8, std::size_t{1} << 16));
    if (!BodyDecoder(body, decoded, visit).Decode(error)) {
        // After a visit that failed or was stopped, the caller still gets the start, the
        // preferences and the step reached; a plain decode that fails leaves *out empty.
        if (visit != nullptr) *out = std::move(decoded);
        return false;
    }
    decoded.start.rulesVersion = rulesVersion;
    *out = std::move(decoded);
    return true;
}

}  // namespace

// Keeps the whole round in memory, with every step and answer in *out.
bool DecodeRoundReplay(std::span<const std::uint8_t> file, RoundReplay* out, std::string* error) {
    return Decode(file, out, nullptr, error);
}

// Passes the steps to the visitor one by one; afterwards *out holds the start, the preferences and
// only the last step.
bool VisitRoundReplay(std::span<const std::uint8_t> file, RoundReplay* out, const ReplayStepVisitor& visit,
                      std::string* error) {
    return Decode(file, out, &visit, error);
}

}  // namespace zorblent
