// A round replay: everything one round of the game was handed, in a compact versioned binary file,
// so the round can be watched again or played through the game's rules by a server that checks
// the time it claims.
//
// It holds the stage, the random generator's state as the round was entered, the saved progress
// as it stood then, the frame clock and the coin wallet's display, and each step of the round in order: every frame's
// input snapshot (delta, real time, tick count, screen, keys, touches) and every button press or app pause between
// frames, each with the audio's answers to the questions the game asked during it (the music position the round clock
// locks to, above all).
//
// The file: "ZRPL", the format version (u16) and the rules version (u32) it was recorded with,
// the body's size (u32), then the body as a zlib stream (engine/replay/ZlibStream.h: the same format
// from every build). In the body each frame is written as its differences from what the frame before predicts (a flag
// byte saying which parts differ): a delta on the hosts' frame clock grid as its change in grid steps, the real time
// and tick count only when they are not the last ones moved on by the delta, a music position as the sample frames it
// moved beyond the delta, the other audio answers as their difference from the value their kind was predicted to have,
// and the answers' kinds only when they are not the step before's: some 7 bytes a frame before compression, 2 after.
// Decoding checks everything and keeps nothing of a file it refuses.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replay/AudioAnswer.h"
#include "platform/FrameInput.h"
#include "platform/Random.h"
#include "platform/Score.h"

namespace zorblent {

inline constexpr std::uint16_t kRoundReplayFormatVersion = 2;
// A round played on a score server's round ticket: the plain format with the ticket's id in the
// header, so that a server reads it without unpacking anything. A round without a ticket is still
// written in the plain format, which every build reads.
inline constexpr std::uint16_t kTicketedReplayFormatVersion = 3;
// A ticket's id: 1 to this many of A-Z a-z 0-9 - _.
inline constexpr std::size_t kMaxReplayTicketBytes = 64;
bool IsReplayTicketId(std::string_view id);

// The most steps a replay may hold. Every decoded step is held in memory while the round is played
// again (a few hundred bytes each), so a forged body of tiny steps could make one check hold
// gigabytes. The longest round the game reports on the fastest display, and a quarter more for the
// tutorial before it, its pauses and the screens either side, stays below this.
inline constexpr std::size_t kMaxRoundReplaySteps =
    static_cast<std::size_t>(kLongestReportedRoundSeconds) * std::size_t{kFastestFrameRate} * 5 / 4;

// One saved value, as the round found it.
struct ReplayPref {
    std::string key;
    bool isFloat = false;
    int intValue = 0;
    float floatValue = 0.0f;

    friend bool operator==(const ReplayPref&, const ReplayPref&) = default;
};

enum class ReplayStepKind : std::uint8_t { Frame, Press, AppPause, AppResume };

struct ReplayStep {
    ReplayStepKind kind = ReplayStepKind::Frame;
    FrameInput input;     // a frame's snapshot
    std::string handler;  // a press's handler name
    // This step's audio answers: answers[firstAnswer, firstAnswer + answerCount).
    std::uint32_t firstAnswer = 0;
    std::uint32_t answerCount = 0;
};

// What a round begins from.
struct RoundReplayStart {
    // The version of the round's rules it was played by; a checker plays only its own.
    std::uint32_t rulesVersion = 0;
    int stage = 0;
    Random::State randomState{};
    float musicStartSeek = 0.0f;  // where the music was cued for the round to begin
    // The frame clock then, and the coin wallet's count-up and bounce that run on it: they decide
    // when the wallet's coin sound is asked about, so the audio's answers follow them.
    double frameClock = 0.0;
    int coinsShown = 0;
    float coinBounceTime = 0.0f;
    bool audioSources = true;  // false: the round was played with no sound sources at all
    // The round began with the tutorial, whose track and music it carries on: the replay enters
    // the tutorial and holds its frames too.
    bool throughTutorial = false;
    // The score server's round ticket the round was played on (its random generator then starts
    // from the ticket's seed); empty for a round played without one.
    std::string ticket;
};

struct RoundReplay {
    RoundReplayStart start;
    std::vector<ReplayPref> prefs;
    std::vector<ReplayStep> steps;
    std::vector<AudioAnswer> answers;

    std::span<const AudioAnswer> AnswersOf(const ReplayStep& step) const {
        return std::span<const AudioAnswer>(answers).subspan(step.firstAnswer, step.answerCount);
    }
};

// The letters of a step's audio answers (the kinds of question, and how each value is stored), so a
// step that asks what the step before asked need not list them again.
struct ReplayAnswerLetters {
    std::array<char, 16> letters{};
    std::size_t count = 0;

    // Whether all of them are held (a longer list is written out again each time).
    bool Listed() const { return count <= letters.size(); }
    friend bool operator==(const ReplayAnswerLetters&, const ReplayAnswerLetters&) = default;
};

// Writes a round as it is played. Each step is appended to a buffer reserved up front, so a frame
// of recording allocates nothing until the round outgrows the reserve (some 40 minutes of play at
// the 26 KB a minute a real host writes, for the default).
class RoundReplayWriter {
public:
    explicit RoundReplayWriter(std::size_t reserveBytes = std::size_t{1} << 20);

    // Starts a new replay; forgets the one being written.
    void Begin(const RoundReplayStart& start, std::span<const ReplayPref> prefs);
    void Frame(const FrameInput& input, std::span<const AudioAnswer> answers);
    void Press(std::string_view handler, std::span<const AudioAnswer> answers);
    void AppPause(bool paused, std::span<const AudioAnswer> answers);
    // The finished file. Compresses, so it allocates: call it when the round is over.
    std::vector<std::uint8_t> Finish() const;

    std::size_t BodyBytes() const { return m_body.size(); }

private:
    void Answers(std::span<const AudioAnswer> answers, float delta);

    std::vector<std::uint8_t> m_body;
    std::uint32_t m_rulesVersion = 0;
    std::string m_ticket;
    FrameInput m_last;
    std::array<std::uint32_t, 16> m_answerPrev{};
    std::array<std::uint32_t, 16> m_answerPrevPrev{};
    ReplayAnswerLetters m_lastLetters;
};

// The whole replay as a file, through the writer.
std::vector<std::uint8_t> EncodeRoundReplay(const RoundReplay& replay);

// Reads a replay file. False with the reason, and `out` left empty, for a file that is not a
// replay, of another format version, damaged, cut short or holding impossible values.
bool DecodeRoundReplay(std::span<const std::uint8_t> file, RoundReplay* out, std::string* error);

// Reads a replay file holding one step at a time, for a reader that need not keep them all (a
// checker that plays an hour of frames holds the unpacked body, not some 260 bytes a step): `out`
// gets the start and the saved progress, and `visit` is handed each step as it is read, with
// `out->steps` and `out->answers` holding only that step and its answers. A visit that returns
// false stops the reading: the call returns false with an empty error. A damaged file is refused
// as by DecodeRoundReplay, with the steps before the damage already visited.
using ReplayStepVisitor = std::function<bool(const RoundReplay& replay, const ReplayStep& step)>;
bool VisitRoundReplay(std::span<const std::uint8_t> file, RoundReplay* out, const ReplayStepVisitor& visit,
                      std::string* error);

// The size of the body unpacked, as the file's header states it, without unpacking anything;
// nothing when the file is no replay of this format. Lets a reader that takes replays from
// strangers refuse one that would unpack to more than it will hold.
std::optional<std::uint32_t> RoundReplayBodyBytes(std::span<const std::uint8_t> file);

// The round ticket a replay file names in its header ("" for a round played without one); nothing
// when the file is no replay of a format this build reads. Unpacks nothing.
std::optional<std::string> RoundReplayTicket(std::span<const std::uint8_t> file);

}  // namespace zorblent
