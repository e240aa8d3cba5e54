// Leaving a round from the pause: two presses end it at the paused moment as a miss would, and
// its replay, which holds the presses, is one the score server's checker accepts.
#include <gtest/gtest.h>

#include <algorithm>

#include "replay/ReplayCheck.h"
#include "tests/support/RealRound.h"
#include "tests/support/ShippedReplayAssets.h"

namespace zorblent {
namespace {

class LeaveRound : public RoundScenario {};

TEST_F(LeaveRound, TwoPressesEndTheRoundAtThePauseAndTheCheckerAcceptsItsReplay) {
    Boot(3);
    SetProgress(100.0f);
    StartRound(Difficulty::Hard);
    Game& g = game();
    Autoplay bot;
    // The bot is stopped by the clock and not by a miss, so the round is still running when the
    // pause is pressed.
    Autoplayed(bot, [&] { return g.m_timer > 6.0f; });
    ASSERT_TRUE(host->Press("OnPlayingPausedPressed"));
    host->Run(0.5f);
    // Later checks compare with this by exact equality, so the clock must not move during the
    // pause, the first press or the half second after it.
    const float pausedAt = g.m_timer;
    const int coins = g.m_coins;
    // With no coins at the pause, the equality check after leaving would pass even if leaving had
    // wiped them to zero.
    ASSERT_GT(coins, 0);

    ASSERT_TRUE(host->Press("OnPlayingLeavePressed"));
    host->Run(0.5f);
    EXPECT_EQ(g.m_gameState, GameState::Playing) << "one press only asks";
    EXPECT_TRUE(g.playingPausedLeaveConfirm->IsShown());
    ASSERT_TRUE(host->Press("OnPlayingLeavePressed"));
    EXPECT_EQ(g.m_gameState, GameState::PreGameOver);
    EXPECT_EQ(g.m_lastTime, pausedAt);
    EXPECT_EQ(g.m_coins, coins);
    EXPECT_FALSE(g.playingPaused->IsShown());
    // The attempt is checked only once the game-over state is reached, and two presses must still
    // count as one attempt.
    ASSERT_TRUE(host->RunUntil([&] { return g.m_gameState == GameState::GameOver; }, 240));
    EXPECT_EQ(g.m_attempts[static_cast<std::size_t>(Difficulty::Hard)], 1);

    const std::vector<std::uint8_t> file = host->rounds().LastReplay();
    const RoundReplay replay = Decoded(file);
    // Both presses have to be in the replay: the first only brings up the question, so a replay
    // holding one press would not end the round.
    EXPECT_EQ(std::count_if(replay.steps.begin(), replay.steps.end(),
                            [](const ReplayStep& s) {
                                return s.kind == ReplayStepKind::Press && s.handler == "OnPlayingLeavePressed";
                            }),
              2);
    ReplayReport report;
    report.stage = static_cast<int>(Difficulty::Hard);
    report.time = g.m_lastTime;
    const ReplayVerdict verdict = CheckReplay(file, report, ShippedReplayAssets());
    EXPECT_TRUE(verdict.accepted) << verdict.reason;
    EXPECT_TRUE(verdict.endedInMiss);
    EXPECT_EQ(verdict.timeReached, pausedAt);
}

}  // namespace
}  // namespace zorblent
