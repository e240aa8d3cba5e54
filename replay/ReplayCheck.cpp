#include "replay/ReplayCheck.h"

#include <cmath>

#include "engine/base/NumberText.h"
#include "engine/replay/RoundReplay.h"
#include "game/Game.h"
#include "game/progress/PreferenceKeys.h"
#include "game/progress/StageUnlock.h"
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

bool StageOpen(const RoundReplay& replay, int stage) {
    if (stage == 0) return true;
    const ReplayPref* best = FindPref(replay, IndexedKey(keys::kBestTime, stage - 1));
    return best != nullptr && best->isFloat && best->floatValue >= kUnlockAtSeconds;
}

// Refuses frames no host could have handed the game; empty when all are possible.
std::string CheckFrames(const RoundReplay& replay, const ReplayReport& report) {
    double total = 0.0;
    double lastReal = -INFINITY;
    double firstStart = 0.0;
    int frame = 0;
    for (const ReplayStep& step : replay.steps) {
        if (step.kind != ReplayStepKind::Frame) continue;
        ++frame;
        const float dt = step.input.unscaledDeltaTime;
        if (!std::isfinite(dt) || !(dt > 0.0f) || dt > kMaxFrameDelta) {
            return "frame " + std::to_string(frame) + " has a delta of " + Seconds(dt) +
                   ", which no frame has (a frame lasts more than 0 s and at most " + Seconds(kMaxFrameDelta) + ")";
        }
        const double real = step.input.realTimeSinceStartup;
        if (!std::isfinite(real) || real < lastReal)
            return "frame " + std::to_string(frame) + " goes back in real time";
        if (frame == 1) firstStart = real - static_cast<double>(dt);
        lastReal = real;
        total += static_cast<double>(dt);
    }
    if (report.roundStartWall && report.reportWall) {
        const double passed = *report.reportWall - *report.roundStartWall;
        if (total > passed + kWallTimeToleranceSeconds) {
            return "the frames add up to " + Seconds(total) + ", more than the " + Seconds(passed) +
                   " that passed between the round's start and its report";
        }
    } else if (report.framesHeldToRecordedClock && frame > 0) {
        const double passed = lastReal - firstStart;
        if (total > passed + kWallTimeToleranceSeconds) {
            return "the frames add up to " + Seconds(total) + ", more than the " + Seconds(passed) +
                   " that passed on the player's real-time clock between the round's start and its end";
        }
    }
    return {};
}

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

// Plays every step; false with the reason in the verdict when a step went another way.
Played PlaySteps(const RoundReplay& replay, ReplayAssets& assets, bool drawsField, ReplayVerdict& verdict) {
    Played played;
    RoundPlayer player(assets);
    if (!player.Enter(replay, drawsField, &verdict.reason)) return played;
    Game& game = player.game();
    std::size_t index = 0;
    for (const ReplayStep& step : replay.steps) {
        ++index;
        if (game.m_gameState != GameState::Playing && game.m_gameState != GameState::Tutorial) {
            played.wentOnAfterEnd = true;
            break;
        }
        const bool slowBefore = game.m_slowMotion;
        std::string error;
        if (!player.Play(replay, step, &error)) {
            verdict.reason = "step " + std::to_string(index) + " of the replay: " + error;
            return played;
        }
        played.slowMotionUsed = played.slowMotionUsed || game.m_slowMotion;
        const bool denied = step.kind == ReplayStepKind::Press && step.handler == kSlowMotionHandler && !slowBefore &&
                            !game.m_slowMotion && game.m_coins <= 0;
        if (denied && played.slowMotionDeniedAt == 0) played.slowMotionDeniedAt = index;
    }
    verdict.end = EndStateOf(game);
    verdict.digest = Digest(verdict.end);
    verdict.steps = replay.steps.size();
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

bool Decode(std::span<const std::uint8_t> file, RoundReplay& replay, ReplayVerdict& verdict) {
    if (!DecodePlayableReplay(file, &replay, &verdict.reason)) return false;
    verdict.stage = replay.start.stage;
    return true;
}

}  // namespace

bool DecodePlayableReplay(std::span<const std::uint8_t> file, RoundReplay* replay, std::string* reason) {
    if (!DecodeRoundReplay(file, replay, reason)) return false;
    if (replay->start.rulesVersion != kRoundRulesVersion) {
        *reason = "a replay of the round's rules version " + std::to_string(replay->start.rulesVersion) +
                  ", this build plays version " + std::to_string(kRoundRulesVersion);
        return false;
    }
    if (replay->start.stage >= kDifficultyCount) {
        *reason = "a replay of stage " + std::to_string(replay->start.stage) + ", which the game does not have";
        return false;
    }
    return true;
}

ReplayVerdict PlayReplay(std::span<const std::uint8_t> file, ReplayAssets& assets, bool drawsField) {
    ReplayVerdict verdict;
    RoundReplay replay;
    if (!Decode(file, replay, verdict)) return verdict;
    verdict.accepted = PlaySteps(replay, assets, drawsField, verdict).ok;
    return verdict;
}

ReplayVerdict CheckReplay(std::span<const std::uint8_t> file, const ReplayReport& report, ReplayAssets& assets) {
    ReplayVerdict verdict;
    RoundReplay replay;
    if (!Decode(file, replay, verdict)) return verdict;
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
    if (std::string why = CheckFrames(replay, report); !why.empty()) return refuse(std::move(why));

    const Played played = PlaySteps(replay, assets, false, verdict);
    if (std::string why = RefusalOfPlayed(played, report, verdict); !why.empty()) {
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
