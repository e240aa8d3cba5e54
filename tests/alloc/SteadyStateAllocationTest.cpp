// Once warm, a frame allocates nothing on the heap: not on the menus, not in a round (autoplayed,
// through pause and countdown), not on the game-over screen; neither does a new track. State
// changes and analytics events are not steady-state frames and are left out of the counts.
#include <gtest/gtest.h>

#include <string>

#include "tests/round/RoundScenario.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ShippedReplayAssets.h"
#include "watching/ReplayViewer.h"

namespace zorblent {
namespace {

class SteadyState : public RoundScenario {
protected:
    // Heap allocations made by `frames` frames, each preceded by the autoplayer's decision.
    std::int64_t CountFrames(int frames, Autoplay* bot = nullptr) {
        const std::int64_t before = alloc::Allocations();
        for (int i = 0; i < frames; ++i) {
            if (bot != nullptr) StepAutoplay(*bot, *host, kDelta);
            host->Frame(kDelta);
        }
        return alloc::Allocations() - before;
    }

    // A round of `stage`, autoplayed until the bot misses on purpose after `missAfter` seconds.
    void PlayRoundMissing(Difficulty stage, float missAfter) {
        BootWithAudio();
        SetProgress(100.0f);
        StartRound(stage);
        AutoplaySettings settings;
        settings.missAfterSeconds = missAfter;
        Autoplay bot(settings);
        Autoplayed(bot, [] { return false; });
    }

    // The first frames of a screen may size buffers; the steady state starts after them.
    std::int64_t CountScreen(int frames = 600) {
        host->Frames(60);
        return CountFrames(frames);
    }
};

// Without this the other tests would pass with a counter that counts nothing.
TEST(AllocationCounter, CountsTheHeapAllocationsOfThisBinary) {
    const std::int64_t before = alloc::Allocations();
    auto* text = new std::string(100, 'x');
    delete text;
    EXPECT_EQ(alloc::Allocations() - before, 2);
}

TEST_F(SteadyState, MenuFramesAllocateNothing) {
    BootWithAudio();
    SetProgress(100.0f);
    EXPECT_EQ(CountScreen(), 0) << "stage select";
    host->Press("OnStageSelectRightPressed");
    EXPECT_EQ(CountScreen(), 0) << "stage select, a stage further";
    host->Press("OnStageSelectColorsPressed");
    ASSERT_EQ(game().m_gameState, GameState::ColorsShop);
    EXPECT_EQ(CountScreen(), 0) << "colours shop";
    host->Press("OnColorsShopBackPressed");
    host->Frames(15);
    host->Press("OnBackButton");
    ASSERT_EQ(game().m_gameState, GameState::Welcome);
    EXPECT_EQ(CountScreen(), 0) << "welcome";
    host->Press("OnWelcomeCreditsPressed");
    ASSERT_EQ(game().m_gameState, GameState::Credits);
    EXPECT_EQ(CountScreen(), 0) << "credits";
}

TEST_F(SteadyState, AnAutoplayedRoundAllocatesNothingFrameToFrame) {
    BootWithAudio();
    SetProgress(100.0f);
    StartRound(Difficulty::Ludicrous);
    ASSERT_TRUE(host->rounds().InRound()) << "the round's replay is written as it is played";
    Autoplay bot;
    CountFrames(600, &bot);  // warm: the first coins write their keys
    EXPECT_EQ(CountFrames(3000, &bot), 0);
    ASSERT_EQ(game().m_gameState, GameState::Playing);

    host->AppPause(true);
    EXPECT_EQ(CountFrames(120, &bot), 0) << "paused";
    host->Press("OnPlayingPausedPressed");
    EXPECT_EQ(CountFrames(200, &bot), 0) << "the countdown and the resume";
    EXPECT_EQ(CountFrames(600, &bot), 0) << "after the pause";
    ASSERT_EQ(game().m_gameState, GameState::Playing);
}

class NoFonts final : public Fonts {
public:
    const Font* Find(std::string_view) const override { return nullptr; }
};

// Watching a round's replay: its frames, paused, at double speed and held at its end.
TEST_F(SteadyState, WatchingAReplayAllocatesNothingFrameToFrame) {
    PlayRoundMissing(Difficulty::Hard, 30.0f);
    NoFonts fonts;
    ScriptedAudio music;
    ReplayViewer viewer(ShippedReplayAssets(), fonts, music);
    std::string error;
    ASSERT_TRUE(viewer.Start(host->rounds().LastReplay(), &error)) << error;
    FrameInput input;
    input.unscaledDeltaTime = kDelta;
    const auto count = [&](int frames) {
        const std::int64_t before = alloc::Allocations();
        for (int i = 0; i < frames; ++i) viewer.Advance(input);
        return alloc::Allocations() - before;
    };
    count(420);  // warm: the first coins write their keys, as in the round
    EXPECT_EQ(count(300), 0);
    viewer.Press("OnWatchingPausePressed");
    EXPECT_EQ(count(60), 0) << "paused";
    viewer.Press("OnWatchingPausePressed");
    viewer.Press("OnWatchingSpeedPressed");
    EXPECT_EQ(count(300), 0) << "at double speed";
    count(1200);
    ASSERT_TRUE(viewer.Ended());
    EXPECT_EQ(count(60), 0) << "held at the end";
}

TEST_F(SteadyState, TheGameOverScreenAllocatesNothing) {
    PlayRoundMissing(Difficulty::Medium, 5.0f);
    ASSERT_TRUE(host->RunUntil([&] { return game().m_gameState == GameState::GameOver; }, 120));
    EXPECT_EQ(CountScreen(), 0);
}

// The motion behaviours run every frame on what carries them: the gift box's spin and wobble, the
// tutorial's walking arrows, the top-three panel sliding in, a held arrow waiting to repeat.
TEST_F(SteadyState, TheScreensInMotionAllocateNothing) {
    BootWithAudio();
    SetProgress(100.0f);
    ASSERT_TRUE(host->AnswerSignIn(true));
    ASSERT_TRUE(host->AnswerScores(0, ScoresStatus::Success, {{"p1", 1234}}));
    ASSERT_TRUE(host->AnswerProfiles({{"p1", "Ada"}}));
    host->Frames(2);
    ASSERT_TRUE(host->Shown("stageSelectTopLeaderboard"));
    EXPECT_EQ(CountScreen(), 0) << "the stage select with its top three";
    ASSERT_TRUE(host->HoldButton("stageSelectRight"));
    EXPECT_EQ(CountFrames(15), 0) << "an arrow held, before its first repeat";
    ASSERT_TRUE(host->ReleaseButton("stageSelectRight"));
    game().SetGameState(GameState::PreCoinReward);
    EXPECT_EQ(CountScreen(), 0) << "the gift box";
    game().SetGameState(GameState::Tutorial);
    EXPECT_EQ(CountScreen(120), 0) << "the tutorial's arrows";
}

TEST_F(SteadyState, ANewTrackAllocatesNothingAfterTheFirst) {
    Boot();
    Game& g = game();
    for (int stage = 0; stage < kDifficultyCount; ++stage) {
        for (bool forMenu : {true, false}) {
            const std::int64_t before = alloc::Allocations();
            g.GenerateNewTrack(static_cast<Difficulty>(stage), forMenu);
            EXPECT_EQ(alloc::Allocations() - before, 0) << "stage " << stage << (forMenu ? " menu" : " round");
        }
    }
}

}  // namespace
}  // namespace zorblent
