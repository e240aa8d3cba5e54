// The round and its music on the engine's mixer with a simulated device: the clock locks onto what
// is heard, a miss cues the music a phrase on, and the next round starts on that cue.
#include <gtest/gtest.h>

#include <cmath>

#include "hosts/headless/HeadlessAutoplay.h"
#include "hosts/headless/WalkToRound.h"

namespace zorblent {
namespace {

class MusicFollowsTheRound : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.sound = HeadlessSound::Timing;
        host = std::make_unique<HeadlessHost>(options);
        std::string error;
        ASSERT_TRUE(host->Start(&error)) << error;
        host->game().m_bestTime[0] = 0.5f;  // no tutorial
        host->game().m_gameOverTipCounter = 7;
        std::string stoppedAt;
        ASSERT_TRUE(WalkToRound(*host, Difficulty::Easy, 3, &stoppedAt)) << stoppedAt;
    }

    // How far the round clock is from the heard music, less the lock's deliberate lead.
    float LockError() {
        Game& g = host->game();
        const float length = g.m_musicCurrent->Clip()->Length();
        const float x = g.m_timer + g.m_musicCurrentStartSeekTime;
        const float expected = x - std::floor(x / length) * length;
        return g.m_musicCurrent->Time() - expected + g.m_latencyCompensation;
    }

    void Play(Autoplay& bot, int frames) {
        for (int i = 0; i < frames; ++i) {
            StepAutoplay(bot, *host);
            host->Frame();
        }
    }

    std::unique_ptr<HeadlessHost> host;
};

TEST_F(MusicFollowsTheRound, TheClockLocksOntoTheHeardMusicWithinTwoSeconds) {
    Game& g = host->game();
    ASSERT_NE(g.m_musicCurrent, nullptr);
    ASSERT_TRUE(g.m_musicCurrent->IsPlaying());
    Autoplay bot;
    // A clock that ran 0.3 s ahead of the music (a stall the device never heard).
    g.m_timer += 0.3f;
    Play(bot, 120);
    EXPECT_LT(std::fabs(LockError()), 0.005f + 0.3f * std::exp(-2.0f));
    Play(bot, 240);
    EXPECT_LT(std::fabs(LockError()), 0.005f);
}

TEST_F(MusicFollowsTheRound, AJumpOfOverASecondIsNotFollowed) {
    Game& g = host->game();
    Autoplay bot;
    Play(bot, 60);
    g.m_musicCurrent->SetTime(g.m_musicCurrent->Time() + 1.2f);
    const float before = g.m_timer;
    Play(bot, 1);
    EXPECT_NEAR(g.m_timer - before, HeadlessHost::kDefaultDelta, 1e-5f) << "only the round delta is added";
}

TEST_F(MusicFollowsTheRound, TheNextRoundStartsOnThePhraseAfterTheMiss) {
    Game& g = host->game();
    AutoplaySettings settings;
    settings.missAfterSeconds = 10.0f;
    Autoplay bot(settings);
    ASSERT_TRUE(host->RunUntil(
        [&] {
            StepAutoplay(bot, *host);
            return g.m_gameState == GameState::GameOver;
        },
        60 * 30));
    // At 120 beats per minute a phrase lasts 8 s. The music was near 10 s when the round ended: the
    // cue is the phrase boundary at or past it (16 s) and one phrase more.
    const float phrase = 64.0f * g.m_musicSixteenthTime;
    const float cue = g.m_musicCurrentStartSeekTime;
    EXPECT_FLOAT_EQ(cue, 3.0f * phrase);
    EXPECT_FALSE(g.m_musicCurrent->IsPlaying());
    EXPECT_FLOAT_EQ(g.m_musicCurrent->Time(), cue);

    host->Run(0.3f);
    host->Press("OnGameOverRetryPromptPressed");
    ASSERT_EQ(g.m_gameState, GameState::Playing);
    EXPECT_FLOAT_EQ(g.m_timer, 0.0f);
    Play(bot, 180);
    EXPECT_NEAR(g.m_musicCurrent->Time(), cue + g.m_timer - g.m_latencyCompensation, 0.005f)
        << "round time 0 is the cue";
}

}  // namespace
}  // namespace zorblent
