#include "replay/ReplayCheck.h"

#include <algorithm>
#include <cmath>

#include "engine/base/NumberText.h"
#include "engine/replay/RoundReplay.h"
#include "game/Game.h"
#include "game/progress/PreferenceKeys.h"
#include "game/progress/StageUnlock.h"
#include "platform/FrameClockGrid.h"
#include "platform/Score.h"
#include "replay/RoundPlayer.h"
#include "replay/RoundRules.h"

namespace zorblent {

namespace {

template <typename Number>
std::string Seconds(Number s) {
    std::string text;
    AppendNumber(text, s);
    return text + " s";
}

const ReplayPref* FindPref(const RoundReplay& replay, std::string_view key) {
    for (const ReplayPref& p : replay.prefs)
        if (p.key == key) return &p;
    return nullptr;
}

// Judged by the progress the replay itself carries: stage 2 needs a BestTime1 stored as a float of
// at least kUnlockAtSeconds. An absent or int entry counts as not open.
bool StageOpen(const RoundReplay& replay, int stage) {
    if (stage == 0) return true;
    const ReplayPref* best = FindPref(replay, IndexedKey(keys::kBestTime, stage - 1));
    return best != nullptr && best->isFloat && best->floatValue >= kUnlockAtSeconds;
}

constexpr double kShortestFrameDelta = 1.0 / kFrameClockStepsPerSecond;

// The most steps a replay of a round of `claimedSeconds` may hold (see kStepsAllowedPerClaimedSecond).
std::size_t StepsAllowed(double claimedSeconds) {
    const double seconds = std::max(claimedSeconds, 0.0) * kStepsAllowedPerClaimedSecond + kStepsAllowedBesidesSeconds;
    return static_cast<std::size_t>(seconds * kFastestFrameRate);
}

double ClaimedSeconds(const ReplayReport& report) {
    // A score's tenths are cut from the time, so the round lasted up to a tenth more.
    if (report.scoreTenths) return static_cast<double>(SecondsFromScore(*report.scoreTenths + 1));
    return static_cast<double>(report.time);
}

// Tallies the frames as they are read, refusing frames no host could have handed the game and
// more steps than the claimed round could hold.
class FrameTally {
public:
    explicit FrameTally(const ReplayReport& report)
        : m_report(report), m_allowed(StepsAllowed(ClaimedSeconds(report))) {}

    // Empty when the step is possible.
    std::string Add(const ReplayStep& step) {
        if (++m_steps > m_allowed) {
            return "the replay holds more than " + std::to_string(m_allowed) + " steps, more than a round of " +
                   Seconds(ClaimedSeconds(m_report)) + " has at " + std::to_string(kFastestFrameRate) +
                   " frames a second";
        }
        if (step.kind != ReplayStepKind::Frame) return {};
        ++m_frame;
        const float dt = step.input.unscaledDeltaTime;
        if (!std::isfinite(dt) || !(dt > 0.0f) || dt > kMaxFrameDelta) {
            return "frame " + std::to_string(m_frame) + " has a delta of " + Seconds(dt) +
                   ", which no frame has (a frame lasts more than 0 s and at most " + Seconds(kMaxFrameDelta) + ")";
        }
        // The hosts' frame clock hands no frame shorter than one of its steps.
        if (static_cast<double>(dt) < kShortestFrameDelta) {
            return "frame " + std::to_string(m_frame) + " has a delta of " + Seconds(dt) +
                   ", shorter than the hosts' frame clock ever hands (" + Seconds(kShortestFrameDelta) + ")";
        }
        // Every host reads its clock on one grid, so a delta between two of its steps is made up.
        if (!OnFrameClockGrid(dt)) {
            return "frame " + std::to_string(m_frame) + " has a delta of " + Seconds(dt) +
                   ", off the hosts' frame clock, which counts whole steps of 1/" +
                   std::to_string(static_cast<int>(kFrameClockStepsPerSecond)) + " s";
        }
        const double real = step.input.realTimeSinceStartup;
        if (!std::isfinite(real) || real < m_lastReal)
            return "frame " + std::to_string(m_frame) + " goes back in real time";
        if (m_frame == 1) m_firstStart = real - static_cast<double>(dt);
        m_lastReal = real;
        m_total += static_cast<double>(dt);
        return {};
    }

    // Empty when the frames add up to no more time than passed.
    std::string Finish() const {
        if (m_report.roundStartWall && m_report.reportWall) {
            const double passed = *m_report.reportWall - *m_report.roundStartWall;
            if (m_total > passed + kWallTimeToleranceSeconds) {
                return "the frames add up to " + Seconds(m_total) + ", more than the " + Seconds(passed) +
                       " that passed between the round's start and its report";
            }
        } else if (m_report.framesHeldToRecordedClock && m_frame > 0) {
            const double passed = m_lastReal - m_firstStart;
            if (m_total > passed + kWallTimeToleranceSeconds) {
                return "the frames add up to " + Seconds(m_total) + ", more than the " + Seconds(passed) +
                       " that passed on the player's real-time clock between the round's start and its end";
            }
        }
        return {};
    }

private:
    const ReplayReport& m_report;
    std::size_t m_allowed;
    std::size_t m_steps = 0;
    int m_frame = 0;
    double m_total = 0.0;
    double m_lastReal = -INFINITY;
    double m_firstStart = 0.0;
};

// What PlaySteps learns beyond the verdict. ok means the steps were played without a failure, not
// that the round ended properly: it is also true when wentOnAfterEnd is set.
struct Played {
    bool ok = false;
    bool slowMotionUsed = false;
    bool wentOnAfterEnd = false;
    // The first step that asked for slow motion and was refused it for want of coins: an honest
    // player may press with none, but a replay that then goes another way than recorded was
    // played with coins it does not hold, and the refusal says so.
    std::size_t slowMotionDeniedAt = 0;
};

constexpr std::string_view kSlowMotionHandler = "OnPlayingSlowMotionPressed";

// Plays every step as it is read; false with the reason in the verdict when a step went another way.
Played PlaySteps(std::span<const std::uint8_t> file, ReplayAssets& assets, bool drawsField, ReplayVerdict& verdict) {
    Played played;
    RoundPlayer player(assets);
    bool entered = false;
    std::size_t index = 0;
    bool failed = false;
    const auto enter = [&](const RoundReplay& replay) {
        entered = true;
        failed = !player.Enter(replay, drawsField, &verdict.reason);
        return !failed;
    };
    RoundReplay replay;
    std::string error;
    const bool read = VisitRoundReplay(
        file, &replay,
        [&](const RoundReplay& head, const ReplayStep& step) {
            if (!entered && !enter(head)) return false;
            ++index;
            Game& game = player.game();
            if (game.m_gameState != GameState::Playing && game.m_gameState != GameState::Tutorial) {
                played.wentOnAfterEnd = true;
                return false;
            }
            const bool slowBefore = game.m_slowMotion;
            std::string why;
            if (!player.Play(head, step, &why)) {
                verdict.reason = "step " + std::to_string(index) + " of the replay: " + why;
                failed = true;
                return false;
            }
            played.slowMotionUsed = played.slowMotionUsed || game.m_slowMotion;
            const bool denied = step.kind == ReplayStepKind::Press && step.handler == kSlowMotionHandler &&
                                !slowBefore && !game.m_slowMotion && game.m_coins <= 0;
            if (denied && played.slowMotionDeniedAt == 0) played.slowMotionDeniedAt = index;
            return true;
        },
        &error);
    if (failed) return played;
    if (!read && !error.empty()) {
        verdict.reason = error;
        return played;
    }
    if (!entered && !enter(replay)) return played;
    Game& game = player.game();
    verdict.end = EndStateOf(game);
    verdict.digest = Digest(verdict.end);
    verdict.steps = index;
    verdict.timeReached = game.m_gameState == GameState::Playing ? game.m_timer : game.m_lastTime;
    verdict.endedInMiss = game.m_gameState == GameState::PreGameOver || game.m_gameState == GameState::GameOver;
    played.ok = true;
    return played;
}

// Why a played replay does not bear out the report; empty when it does.
std::string RefusalOfPlayed(const Played& played, const ReplayReport& report, const ReplayVerdict& verdict) {
    if (!played.ok) return verdict.reason;
    if (played.wentOnAfterEnd) return "the replay goes on after its round ended";
    if (!verdict.endedInMiss)
        return "the replay does not end in a miss: its round was still on at " + Seconds(verdict.timeReached);
    if (report.scoreTenths) {
        const std::int64_t reached = ScoreFromSeconds(verdict.timeReached);
        if (reached != *report.scoreTenths) {
            return "the replay reaches " + Seconds(verdict.timeReached) + " (" + std::to_string(reached) +
                   " tenths), not the reported " + std::to_string(*report.scoreTenths) + " tenths";
        }
    } else if (!(std::fabs(verdict.timeReached - report.time) <= kClaimedTimeTolerance)) {
        return "the replay reaches " + Seconds(verdict.timeReached) + ", not the reported " + Seconds(report.time);
    }
    return {};
}

// Refuses what the start of a replay says this build cannot play; empty when it can.
std::string RefusalOfStart(const RoundReplayStart& start) {
    if (start.rulesVersion != kRoundRulesVersion) {
        return "a replay of the round's rules version " + std::to_string(start.rulesVersion) +
               ", this build plays version " + std::to_string(kRoundRulesVersion);
    }
    if (start.stage >= kDifficultyCount)
        return "a replay of stage " + std::to_string(start.stage) + ", which the game does not have";
    return {};
}

// Reads the replay's start and saved progress, holding no step; false with the reason when the file
// cannot be played at all.
bool ReadHead(std::span<const std::uint8_t> file, RoundReplay& head, ReplayVerdict& verdict) {
    if (!VisitRoundReplay(
            file, &head, [](const RoundReplay&, const ReplayStep&) { return false; }, &verdict.reason) &&
        !verdict.reason.empty())
        return false;
    verdict.reason = RefusalOfStart(head.start);
    if (!verdict.reason.empty()) return false;
    verdict.stage = head.start.stage;
    return true;
}

}  // namespace

bool DecodePlayableReplay(std::span<const std::uint8_t> file, RoundReplay* replay, std::string* reason) {
    if (!DecodeRoundReplay(file, replay, reason)) return false;
    *reason = RefusalOfStart(replay->start);
    return reason->empty();
}

ReplayVerdict PlayReplay(std::span<const std::uint8_t> file, ReplayAssets& assets, bool drawsField) {
    ReplayVerdict verdict;
    RoundReplay head;
    if (!ReadHead(file, head, verdict)) return verdict;
    verdict.accepted = PlaySteps(file, assets, drawsField, verdict).ok;
    return verdict;
}

ReplayVerdict CheckReplay(std::span<const std::uint8_t> file, const ReplayReport& report, ReplayAssets& assets) {
    ReplayVerdict verdict;
    RoundReplay replay;
    if (!ReadHead(file, replay, verdict)) return verdict;
    const auto refuse = [&](std::string reason) {
        verdict.reason = std::move(reason);
        return verdict;
    };
    if (replay.start.stage != report.stage) {
        return refuse("a replay of stage " + std::string(DifficultyName(static_cast<Difficulty>(replay.start.stage))) +
                      ", the report is of stage " +
                      (report.stage >= 0 && report.stage < kDifficultyCount
                           ? std::string(DifficultyName(static_cast<Difficulty>(report.stage)))
                           : std::to_string(report.stage)));
    }
    if (!StageOpen(replay, replay.start.stage)) return refuse("a replay of a stage its progress has not opened");
    // A round played on a ticket begins from the ticket's seed: a round of another seed (another
    // player's, copied) plays another track.
    if (report.ticketSeed && replay.start.randomState != Random(*report.ticketSeed).GetState())
        return refuse("the replay does not start from its round ticket's seed");
    // The frames are read once on their own, so a replay no host could have made is refused before
    // it costs the game's rules anything; neither pass holds more than a step at a time.
    FrameTally tally(report);
    std::string why;
    std::string error;
    RoundReplay head;
    VisitRoundReplay(
        file, &head, [&](const RoundReplay&, const ReplayStep& step) { return (why = tally.Add(step)).empty(); },
        &error);
    if (!error.empty()) return refuse(std::move(error));
    if (why.empty()) why = tally.Finish();
    if (!why.empty()) return refuse(std::move(why));

    const Played played = PlaySteps(file, assets, false, verdict);
    if (why = RefusalOfPlayed(played, report, verdict); !why.empty()) {
        if (played.slowMotionDeniedAt > 0) {
            why += "; slow motion was refused at step " + std::to_string(played.slowMotionDeniedAt) +
                   " for want of coins, so the round was played with coins its replay does not hold";
        }
        return refuse(std::move(why));
    }
    if (played.slowMotionUsed) {
        const ReplayPref* coins = FindPref(replay, keys::kCoins);
        const int held = coins != nullptr && !coins->isFloat ? coins->intValue : 0;
        if (held <= 0) return refuse("slow motion was used with no coins");
        if (report.coinsHeld && held > *report.coinsHeld) {
            return refuse("slow motion was used with " + std::to_string(held) + " coins, the player held " +
                          std::to_string(*report.coinsHeld));
        }
    }
    verdict.accepted = true;
    return verdict;
}

}  // namespace zorblent
