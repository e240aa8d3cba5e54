// The autoplayer is the integration test of the round: it plays only through touches, so a round
// it survives has been judged, paid and drawn by the real frame step from the first shape on.
#include <tuple>

#include "replay/ReplayCheck.h"
#include "tests/round/RoundScenario.h"
#include "tests/support/ShippedReplayAssets.h"

namespace zorblent {
namespace {

int ShapesInSteps(const Game& game, int firstStep, int lastStep) {
    int count = 0;
    for (int s = firstStep; s <= lastStep; ++s)
        if (game.m_track[static_cast<std::size_t>(s % Game::m_trackLength)] >= 3) ++count;
    return count;
}

// Side-limit raises of a round track: the first hexagons on the first stage, the first seven-sided
// shapes on every stage but the last.
int ExpectedRaises(Difficulty stage) {
    if (stage == Difficulty::Easy) return 2;
    return stage == Difficulty::Ludicrous ? 0 : 1;
}

class AutoplaySurvival : public RoundScenario, public ::testing::WithParamInterface<std::tuple<Difficulty, int>> {
protected:
    // A whole track and then its opening again: every transition pattern, every forced expansion
    // and the wrap of the ring.
    void SurviveAWholeTrack(Difficulty stage, int seed, float delta) {
        Boot(seed);
        SetProgress(100.0f);
        StartRound(stage);
        Game& g = game();
        Autoplay bot;
        constexpr int kPastTheWrap = Game::m_trackLength + 96;
        int raises = 0;
        float lastRaise = g.m_forcePlayerMaxSidesTime;
        Autoplayed(
            bot,
            [&] {
                if (g.m_forcePlayerMaxSidesTime != lastRaise) ++raises;
                lastRaise = g.m_forcePlayerMaxSidesTime;
                return RoundStep() >= kPastTheWrap;
            },
            delta);

        EXPECT_EQ(g.m_gameState, GameState::Playing) << "missed track step " << g.m_lastTrackIndex;
        ASSERT_TRUE(bot.Findings().empty()) << bot.Findings().front().steps;
        EXPECT_EQ(bot.Slips(), 0);
        EXPECT_EQ(g.m_totalPlayerPolygonCount, ShapesInSteps(g, 1, RoundStep())) << "every shape judged once";
        EXPECT_EQ(raises, ExpectedRaises(stage));
        EXPECT_EQ(g.m_playerSidesMax, 7.0f);
        RecordProperty("shapes", g.m_totalPlayerPolygonCount);

        // The round's replay, played by the game's rules on a world of its own, ends where it did,
        // bit for bit, whether the play field is drawn (as here) or not (as on the server).
        const std::vector<std::uint8_t> replay = host->rounds().ReplaySoFar();
        for (const bool drawn : {false, true}) {
            const ReplayVerdict replayed = PlayReplay(replay, ShippedReplayAssets(), drawn);
            ASSERT_TRUE(replayed.accepted) << replayed.reason;
            EXPECT_EQ(replayed.end, EndStateOf(g)) << "drawn: " << drawn;
            EXPECT_EQ(replayed.digest, Digest(EndStateOf(g))) << "drawn: " << drawn;
        }
    }
};

// At 30 frames per second every step is still the current one in some frame (a step lasts at
// least 85.7 ms), and the polygon moves twice as far per frame as at 60: the coarser control.
TEST_P(AutoplaySurvival, SurvivesAWholeTrackAndItsWrapBackToTheOpening) {
    SurviveAWholeTrack(std::get<0>(GetParam()), std::get<1>(GetParam()), 1.0f / 30.0f);
}

TEST_F(AutoplaySurvival, SurvivesTheFastestStageAtSixtyFramesASecond) {
    SurviveAWholeTrack(Difficulty::Ludicrous, 4, 1.0f / 60.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryStageThreeSeeds, AutoplaySurvival,
                         ::testing::Combine(::testing::Values(Difficulty::Easy, Difficulty::Medium, Difficulty::Hard,
                                                              Difficulty::Insane, Difficulty::Ludicrous),
                                            ::testing::Values(1, 2, 3)),
                         [](const auto& test) {
                             return std::string(DifficultyName(std::get<0>(test.param))) + "Seed" +
                                    std::to_string(std::get<1>(test.param));
                         });

class AutoplayMiss : public RoundScenario {};

// The first shape whose step begins at or after `time`, as a track step from the round start.
int FirstShapeStepFrom(const Game& game, float time) {
    int step = static_cast<int>(std::ceil(time / game.m_musicSixteenthTime));
    while (game.m_track[static_cast<std::size_t>(step % Game::m_trackLength)] < 3) ++step;
    return step;
}

TEST_F(AutoplayMiss, EndsTheRoundAtTheFirstShapeAfterTheChosenTime) {
    Boot();
    SetProgress(100.0f);
    for (float missAfter : {12.0f, 31.5f, 64.0f}) {
        StartRound(Difficulty::Hard);
        Game& g = game();
        const int expectedStep = FirstShapeStepFrom(g, missAfter);
        AutoplaySettings settings;
        settings.missAfterSeconds = missAfter;
        Autoplay bot(settings);
        Autoplayed(bot, [] { return false; });
        EXPECT_EQ(g.m_gameState, GameState::PreGameOver);
        EXPECT_EQ(g.m_lastTrackIndex, expectedStep % Game::m_trackLength) << missAfter;
        EXPECT_GE(g.m_lastTime, missAfter);
        EXPECT_LT(g.m_lastTime, static_cast<float>(expectedStep + 1) * g.m_musicSixteenthTime);
        ASSERT_TRUE(host->RunUntil([&] { return g.m_gameState == GameState::GameOver; }, 120));
        host->Run(0.3f);
        host->Press("OnGameOverStageSelectPromptPressed");
        host->Frame();
        ASSERT_EQ(g.m_gameState, GameState::StageSelect);
    }
}

// Three sides and then seven on the very next step: no polygon moves four sides in one step.
TEST_F(AutoplayMiss, ReportsAStretchThatNoInputCanMatch) {
    Boot();
    SetProgress(100.0f);
    StartRound(Difficulty::Ludicrous);
    Game& g = game();
    std::fill(g.m_track.begin(), g.m_track.end(), 0);
    g.m_track[96] = 3;
    g.m_track[97] = 7;
    Autoplay bot;
    Autoplayed(bot, [] { return false; });
    ASSERT_EQ(bot.Findings().size(), 1u);
    EXPECT_EQ(bot.Findings().front().trackIndex, 97);
    EXPECT_EQ(bot.Findings().front().steps, "37..............................");
    EXPECT_EQ(g.m_lastTrackIndex, 97) << "the round ends there";
}

}  // namespace
}  // namespace zorblent
