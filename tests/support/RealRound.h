// Real rounds and their replays, for the tests that check what a server makes of them: a round
// autoplayed by the bot on a stage until it misses on purpose, recorded as the game records every
// round, and the means of editing the replay the way a cheat or a damage would.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/replay/RoundReplay.h"
#include "game/progress/PreferenceKeys.h"
#include "replay/EndState.h"
#include "tests/round/RoundScenario.h"

namespace zorblent {

struct Recorded {
    std::vector<std::uint8_t> file;
    RoundEndState end;
};

// A round of `stage`, with every stage open, that the bot misses on purpose after `missAfter`
// seconds; optionally with slow motion bought for a few beats (50 coins held). The round's frames
// last `delta` each: rounds of slightly different frame lengths are distinct real rounds that
// mostly reach the same tenths.
class RealRound : public RoundScenario {
public:
    // The id a round played on a ticket names before a server's ticket takes its place (see
    // WithTicket in the server tests).
    static constexpr std::string_view kUnissuedTicket = "unissued";

    // With `ticketSeed`, the round is played on a round ticket of that seed (its id kUnissuedTicket).
    Recorded Play(Difficulty stage, float missAfter, bool slowMotion = false, float delta = kDelta,
                  std::optional<int> ticketSeed = std::nullopt) {
        Boot(3);
        if (ticketSeed) {
            host->rounds().takeTicket = [seed = *ticketSeed](int) {
                return std::optional<HeldTicket>(HeldTicket{kUnissuedTicket, seed});
            };
        }
        SetProgress(100.0f);
        if (slowMotion) {
            game().m_coins = 50;
            host->world().preferences.SetInt(keys::kCoins, 50);
        }
        StartRound(stage);
        AutoplaySettings settings;
        settings.missAfterSeconds = missAfter;
        Autoplay bot(settings);
        if (slowMotion) {
            Autoplayed(
                bot, [&] { return game().m_timer > 2.0f; }, delta);
            host->Press("OnPlayingSlowMotionPressed");
            Autoplayed(
                bot, [&] { return game().m_timer > 4.0f; }, delta);
            host->Press("OnPlayingSlowMotionPressed");
        }
        Autoplayed(
            bot, [] { return false; }, delta);
        return {host->rounds().LastReplay(), EndStateOf(game())};
    }
    void TestBody() override {}
};

inline RoundReplay Decoded(const std::vector<std::uint8_t>& file) {
    RoundReplay replay;
    std::string error;
    EXPECT_TRUE(DecodeRoundReplay(file, &replay, &error)) << error;
    return replay;
}

// The replay's frame `n` (from 0), among its steps.
inline std::vector<ReplayStep>::iterator FrameNumber(RoundReplay& replay, int n) {
    auto it = replay.steps.begin();
    for (int seen = 0; it != replay.steps.end(); ++it)
        if (it->kind == ReplayStepKind::Frame && seen++ == n) break;
    return it;
}

}  // namespace zorblent
