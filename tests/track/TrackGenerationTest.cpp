/*
 * Checks a generated track by reading it back in pattern-sized blocks and comparing each block
 * with a fixed placement or with the random pool of its level. The fixture owns a headless world
 * and a game; a test sets the game's fields, generates a track and hands it to the shared Expect
 * helpers. Those helpers read the arrays of the latest generation, so generating has to come
 * first. Other tests cover tempo, developer mode, array reuse, cutting at the track's end and the
 * pawn reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "game/track/PatternTable.h"
#include "hosts/headless/HeadlessPlatform.h"

namespace zorblent {
namespace {

// The 8192 steps checked further down, cut into 32-step patterns, give 256 blocks.
constexpr int kBlocks = Game::m_trackLength / kPatternLength;
// The position in this list has to equal the enum's numeric value: EachPoolIsDrawnWhole indexes it
// by level, while ExpectLayout casts the stage to the same number.
constexpr Difficulty kStages[] = {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::Insane,
                                  Difficulty::Ludicrous};
// Patterns per level of the ramp, and the exclusive end of the random pool at each level.
constexpr int kRampPeriod[] = {15, 17, 18, 20, 22};
// Six bounds for five stages, because the ramp climbs to level 5, one above the last stage. Pools
// begin at pattern 1, so level 0 covers patterns 1 to 7.
constexpr int kPoolBound[] = {8, 13, 17, 21, 24, 28};

// googletest builds a fresh fixture for each test, so every test starts from the same seed. The
// game is constructed from the world's platform and the scene, so both must stay declared before
// it.
struct TrackTest : ::testing::Test {
    HeadlessPlatform world{ZORBLENT_SOURCE_ASSET_DIR, 7};
    Scene scene;
    Game game{world.platform, scene};

    // The tutorial hangs on the first best time being exactly zero; 42 merely stands for some
    // recorded time.
    void SetTutorialNeeded(bool needed) { game.m_bestTime[0] = needed ? 0.0f : 42.0f; }

    // The pattern laid in 32-step block b (shape and reward rows both match), or -1.
    int BlockPattern(int block) const {
        // Patterns are tried in ascending order and the first full match wins, so two identical
        // patterns would both be reported under the lower number. The track arrays must already
        // cover the block.
        for (int p = 0; p < kPatternCount; ++p) {
            bool same = true;
            for (int s = 0; s < kPatternLength && same; ++s) {
                const auto at = static_cast<std::size_t>(block * kPatternLength + s);
                same = game.m_track[at] == PatternShape(p, s) && game.m_trackReward[at] == PatternReward(p, s);
            }
            if (same) return p;
        }
        return -1;
    }

    // Every block that is not a fixed placement must be a random draw from the pool of the level
    // in force when it was drawn: the stage raised by one per ramp period of blocks before it. With
    // the developer mode on, every random block is instead the given pattern.
    void ExpectLayout(Difficulty stage, const std::vector<std::pair<int, int>>& fixedSteps, int everyRandom = -1) {
        // -1 marks a block as random. Steps become block numbers by division: step 1952 is block
        // 61.
        std::vector<int> expectedFixed(kBlocks, -1);
        for (auto [step, pattern] : fixedSteps)
            expectedFixed[static_cast<std::size_t>(step / kPatternLength)] = pattern;
        const int d = static_cast<int>(stage);
        for (int b = 0; b < kBlocks; ++b) {
            const int laid = BlockPattern(b);
            const int fixed = expectedFixed[static_cast<std::size_t>(b)];
            if (fixed >= 0) {
                EXPECT_EQ(laid, fixed) << "block at step " << b * kPatternLength;
                continue;
            }
            // Fixed placements were dealt with above, so in developer mode they still have to be
            // found in their usual places.
            if (everyRandom >= 0) {
                EXPECT_EQ(laid, everyRandom) << "block at step " << b * kPatternLength;
                continue;
            }
            // Integer division raises the level at each full period: Medium (1) at block 51 gives
            // 1 + 51 / 17 = 4. The cap keeps late blocks inside kPoolBound; Easy at block 200
            // would otherwise reach 13.
            const int level = std::min(5, d + b / kRampPeriod[d]);
            // The lower bound rejects the empty pattern 0 as well as the -1 of a block that
            // matches no pattern.
            EXPECT_GE(laid, 1) << "block at step " << b * kPatternLength;
            EXPECT_LT(laid, kPoolBound[level]) << "block at step " << b * kPatternLength;
        }
    }

    // Shapes are numbered from 0 along the whole track and empty steps hold -1, so cells 3 0 4
    // would carry 0 -1 1. A failed ASSERT leaves only this helper, not the calling test, and stops
    // one shift from being reported thousands of times.
    void ExpectShapeIndicesCountShapes() const {
        int next = 0;
        for (int i = 0; i < Game::m_trackLength; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (game.m_track[at] == 0)
                ASSERT_EQ(game.m_trackShapeIndex[at], -1) << "step " << i;
            else
                ASSERT_EQ(game.m_trackShapeIndex[at], next++) << "step " << i;
        }
        // Without this, a track with no shapes at all would pass.
        EXPECT_GT(next, 0);
    }
};

struct RoundLayout {
    Difficulty stage;
    bool tutorialNeeded;
    std::vector<std::pair<int, int>> fixed;  // first step, pattern
};

// The later fixed pairs sit where the ramp reaches a new level: for Easy, step 480 is block 15,
// the start of level 1, and pattern 8 is the first one that level 0 lacks. Likewise step 1920 is
// block 60, the start of level 4, and 21 is the first pattern beyond level 3. The table is static,
// so references into it stay valid.
const std::vector<RoundLayout>& RoundLayouts() {
    using enum Difficulty;
    // clang-format off
    static const std::vector<RoundLayout> layouts = {
        {Easy, true, {{0, 0}, {32, 0}, {64, 0}, {96, 4}, {128, 1}, {480, 0}, {512, 8}, {1920, 0}, {1952, 21}}},
        {Easy, false, {{0, 0}, {480, 0}, {512, 8}, {1920, 0}, {1952, 21}}},
        {Medium, true, {{0, 0}, {32, 8}, {1632, 0}, {1664, 21}}},
        {Medium, false, {{0, 0}, {32, 8}, {1632, 0}, {1664, 21}}},
        {Hard, true, {{0, 0}, {32, 13}, {1152, 0}, {1184, 21}}},
        {Hard, false, {{0, 0}, {32, 13}, {1152, 0}, {1184, 21}}},
        {Insane, true, {{0, 0}, {640, 0}, {672, 21}}},
        {Insane, false, {{0, 0}, {640, 0}, {672, 21}}},
        {Ludicrous, true, {{0, 0}, {32, 21}}},
        {Ludicrous, false, {{0, 0}, {32, 21}}},
    };
    // clang-format on
    return layouts;
}

TEST_F(TrackTest, RoundTracksOpenRampAndIntroduceNewShapes) {
    for (const RoundLayout& layout : RoundLayouts()) {
        SCOPED_TRACE(testing::Message() << DifficultyName(layout.stage)
                                        << (layout.tutorialNeeded ? " with" : " without") << " the tutorial");
        // Only the two Easy rows differ by this flag; the other stages list the same placements
        // twice to show that it leaves them alone.
        SetTutorialNeeded(layout.tutorialNeeded);
        game.GenerateNewTrack(layout.stage, false);
        ExpectLayout(layout.stage, layout.fixed);
        ExpectShapeIndicesCountShapes();
    }
}

TEST_F(TrackTest, TutorialTeachesWithATriangleOnStep96) {
    SetTutorialNeeded(true);
    game.GenerateNewTrack(Difficulty::Easy, false);
    for (int i = 0; i < 96; ++i) ASSERT_EQ(game.m_track[static_cast<std::size_t>(i)], 0) << "step " << i;
    // Step 96 opens block 3, where pattern 4 begins with a 3. Nothing before it holds a shape, so
    // its index is 0.
    EXPECT_EQ(game.m_track[96], 3);
    EXPECT_EQ(game.m_trackShapeIndex[96], 0);
    EXPECT_NE(game.m_track[160], 0);  // the first random pattern, one of 1-7, starts with a shape
}

TEST_F(TrackTest, MenuTracksAreAllRandomFromStepZero) {
    // Set on purpose: even a due tutorial must not put fixed blocks into a menu track.
    SetTutorialNeeded(true);
    for (Difficulty stage : kStages) {
        SCOPED_TRACE(DifficultyName(stage));
        game.GenerateNewTrack(stage, true);
        // With no fixed steps given, all blocks go through the pool check.
        ExpectLayout(stage, {});
        EXPECT_NE(game.m_track[0], 0);
        EXPECT_EQ(game.m_trackShapeIndex[0], 0);
        ExpectShapeIndicesCountShapes();
    }
}

TEST_F(TrackTest, EachPoolIsDrawnWhole) {
    // Over enough menu tracks every pattern of a level's pool turns up and nothing beyond it: the
    // first ramp period of each stage draws at the stage's own level, the last stage's remainder at
    // level 5.
    for (int level = 0; level <= 5; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        // Level 5 has no stage of its own, so it borrows stage 4 from block 22 onwards.
        const int d = std::min(level, 4);
        const int firstBlock = level == 5 ? kRampPeriod[4] : 0;
        const int endBlock = level == 5 ? kBlocks : kRampPeriod[d];
        std::vector<bool> drawn(kPatternCount, false);
        // Forty tracks give even level 3 its 40 * 20 = 800 draws for 20 patterns, so a missing
        // pattern points to the pool and not to chance.
        for (int track = 0; track < 40; ++track) {
            game.GenerateNewTrack(kStages[d], true);
            for (int b = firstBlock; b < endBlock; ++b) {
                const int laid = BlockPattern(b);
                // Has to be an ASSERT: a -1 cast to size_t would index far outside the vector.
                ASSERT_GE(laid, 0) << "block at step " << b * kPatternLength;
                drawn[static_cast<std::size_t>(laid)] = true;
            }
        }
        for (int p = 0; p < kPatternCount; ++p)
            EXPECT_EQ(drawn[static_cast<std::size_t>(p)], p >= 1 && p < kPoolBound[level]) << "pattern " << p;
    }
}

TEST_F(TrackTest, TempoFollowsTheStage) {
    struct Tempo {
        Difficulty stage;
        float bpm, beat, sixteenth, measure;
    };
    // At 120 beats a minute a beat lasts 60 / 120 = 0.5 s, a sixteenth a quarter of that and a
    // measure four beats. The other rows are rounded, hence the tolerance below.
    const Tempo tempos[] = {
        {Difficulty::Easy, 120.0f, 0.5f, 0.125f, 2.0f},
        {Difficulty::Medium, 135.0f, 0.4444444f, 0.1111111f, 1.777778f},
        {Difficulty::Hard, 144.0f, 0.4166667f, 0.1041667f, 1.666667f},
        {Difficulty::Insane, 156.0f, 0.3846154f, 0.09615385f, 1.538462f},
        {Difficulty::Ludicrous, 175.0f, 0.3428572f, 0.08571429f, 1.371429f},
    };
    for (const Tempo& t : tempos) {
        SCOPED_TRACE(DifficultyName(t.stage));
        game.GenerateNewTrack(t.stage, true);
        EXPECT_EQ(game.m_musicBPM, t.bpm);
        EXPECT_EQ(game.m_musicBeatTime, 60.0f / t.bpm);  // single precision, exactly
        EXPECT_NEAR(game.m_musicBeatTime, t.beat, 1e-6f);
        EXPECT_NEAR(game.m_musicSixteenthTime, t.sixteenth, 1e-6f);
        EXPECT_NEAR(game.m_musicMeasureTime, t.measure, 1e-6f);
        EXPECT_EQ(game.m_cameraSizeLerpTime, game.m_musicBeatTime);
    }
}

TEST_F(TrackTest, DeveloperModeTurnsEveryRandomSlotIntoTwoTriangles) {
    // Two games on identically seeded worlds: the draws still happen in the developer mode, so
    // both leave their generators in the same state and draw the same colour seed.
    HeadlessPlatform otherWorld{ZORBLENT_SOURCE_ASSET_DIR, 7};
    // Has its own world, and with it its own generator, but shares the scene. Its best time is set
    // separately to match.
    Game normal{otherWorld.platform, scene};
    SetTutorialNeeded(true);
    normal.m_bestTime[0] = 0.0f;
    const RoundLayout& easy = RoundLayouts().front();
    // The tens decide: 10, 15 and 39 give 1, 1 and 3, all odd, so the mode is on.
    for (int count : {10, 15, 39}) {
        SCOPED_TRACE(testing::Message() << "count " << count);
        game.m_godModeCount = count;
        game.GenerateNewTrack(easy.stage, false);
        normal.GenerateNewTrack(easy.stage, false);
        ExpectLayout(easy.stage, easy.fixed, kTwoTrianglesPattern);
        // The generators run on from one round to the next, so an extra or skipped draw would show
        // up here.
        EXPECT_EQ(game.m_colorSeed, normal.m_colorSeed);
    }
    game.m_godModeCount = 20;  // every tenth press toggles: twenty is off again
    game.GenerateNewTrack(Difficulty::Easy, true);
    int twoTriangleBlocks = 0;
    for (int b = 0; b < kBlocks; ++b) twoTriangleBlocks += BlockPattern(b) == kTwoTrianglesPattern;
    // A loose limit, since the two-triangle pattern may also turn up by ordinary draw.
    EXPECT_LT(twoTriangleBlocks, kBlocks / 2);
}

TEST_F(TrackTest, RegeneratingRestartsTheClocksAndDrawsANewColorSeed) {
    std::vector<int> seeds;
    for (int i = 0; i < 40; ++i) {
        game.m_timer = 12.5f;
        game.m_meshRoll = 3.0f;
        // As 5 and 2 share no factor, the 40 rounds pair each stage with both track kinds, four
        // times each.
        game.GenerateNewTrack(kStages[i % 5], i % 2 == 0);
        EXPECT_EQ(game.m_timer, 0.0f);
        EXPECT_EQ(game.m_meshRoll, 0.0f);
        EXPECT_GE(game.m_colorSeed, 0);
        EXPECT_LE(game.m_colorSeed, 999);
        seeds.push_back(game.m_colorSeed);
    }
    std::sort(seeds.begin(), seeds.end());
    // std::unique drops only neighbouring duplicates, hence the sort. Up to nine repeats among the
    // 40 seeds are tolerated.
    EXPECT_GT(std::unique(seeds.begin(), seeds.end()) - seeds.begin(), 30);
}

TEST_F(TrackTest, TrackArraysAreCreatedOnceAndReused) {
    game.GenerateNewTrack(Difficulty::Hard, false);
    // Sizes alone would not reveal a reallocation; comparing the addresses does.
    const int* track = game.m_track.data();
    const int* reward = game.m_trackReward.data();
    const int* shapeIndex = game.m_trackShapeIndex.data();
    for (Difficulty stage : kStages) {
        game.GenerateNewTrack(stage, false);
        game.ResetMenuTrack();
    }
    EXPECT_EQ(game.m_track.size(), 8192u);
    EXPECT_EQ(game.m_trackReward.size(), 8192u);
    EXPECT_EQ(game.m_trackShapeIndex.size(), 8192u);
    EXPECT_EQ(game.m_track.data(), track);
    EXPECT_EQ(game.m_trackReward.data(), reward);
    EXPECT_EQ(game.m_trackShapeIndex.data(), shapeIndex);
}

TEST_F(TrackTest, APatternRunningPastTheEndIsCut) {
    game.GenerateNewTrack(Difficulty::Easy, true);
    int shapes = 100;
    // Only 16 of the pattern's 32 steps fit. They hold six shapes, so numbering from 100 should
    // end at 105 and leave the counter at 106.
    int offset = Game::m_trackLength - 16;
    game.CopyPatternIntoTrack(shapes, offset, kPatternLength, 4);  // 333..... 444..... | 555..... 444.....
    EXPECT_EQ(offset, Game::m_trackLength);
    EXPECT_EQ(shapes, 106);
    EXPECT_EQ(game.m_track[8176], 3);
    EXPECT_EQ(game.m_trackShapeIndex[8176], 100);
    EXPECT_EQ(game.m_track[8186], 4);
    EXPECT_EQ(game.m_trackShapeIndex[8186], 105);
    EXPECT_EQ(game.m_trackShapeIndex[8191], -1);

    // Starting at the very end, a copy must leave both counters as they are.
    game.CopyPatternIntoTrack(shapes, offset, kPatternLength, 4);
    EXPECT_EQ(offset, Game::m_trackLength);
    EXPECT_EQ(shapes, 106);
}

TEST_F(TrackTest, CopyingBeforeTheFirstTrackWritesNothing) {
    int shapes = 0;
    int offset = 0;
    game.CopyPatternIntoTrack(shapes, offset, kPatternLength, 4);
    EXPECT_EQ(offset, 0);
    EXPECT_TRUE(game.m_track.empty());
}

TEST_F(TrackTest, OnlyAFirstStageWithoutABestTimeNeedsTheTutorial) {
    struct Case {
        Difficulty stage;
        float easyBest;
        bool needed;
    };
    const Case cases[] = {
        {Difficulty::Easy, 0.0f, true},
        {Difficulty::Easy, 0.1f, false},
        {Difficulty::Medium, 0.0f, false},
        {Difficulty::Ludicrous, 0.0f, false},
    };
    for (const Case& c : cases) {
        game.m_bestTime[0] = c.easyBest;
        EXPECT_EQ(game.NeedsTutorial(c.stage), c.needed) << DifficultyName(c.stage) << " " << c.easyBest;
    }
}

TEST_F(TrackTest, ResettingThePawnStartsTheRoundAfresh) {
    struct Case {
        Difficulty stage;
        float sidesMax;
    };
    const Case cases[] = {
        {Difficulty::Easy, 5.0f},   {Difficulty::Medium, 6.0f},    {Difficulty::Hard, 6.0f},
        {Difficulty::Insane, 6.0f}, {Difficulty::Ludicrous, 7.0f},
    };
    SetTutorialNeeded(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(DifficultyName(c.stage));
        game.m_difficulty = c.stage;
        game.m_lastInput = 1.0f;
        // Each field gets a value unlike the one expected after the reset, so a field left
        // untouched fails.
        game.m_oldPlayerSides = game.m_desiredPlayerSides = game.m_playerSides = 6.5f;
        game.m_forcePlayerMaxSidesTime = game.m_forcePlayerMaxSidesStart = 3.0f;
        game.m_playerSidesMax = 3.0f;
        game.m_totalPlayerPolygonDelta = 9.0f;
        game.m_totalPlayerPolygonCount = 9;
        game.m_lastPlayerPolygonDelta = 0.5f;
        game.m_lastPlayerPolygonTime = 8.0f;
        game.m_lastTrackIndex = game.m_lastTrackStartOffset = 77;
        game.m_timer = 30.0f;

        game.ResetPlayerPawnAndGenerateNewTrack();

        EXPECT_EQ(game.m_lastInput, 0.0f);
        EXPECT_EQ(game.m_oldPlayerSides, 4.0f);
        EXPECT_EQ(game.m_desiredPlayerSides, 4.0f);
        EXPECT_EQ(game.m_playerSides, 4.0f);
        EXPECT_EQ(game.m_forcePlayerMaxSidesTime, -1.0f);
        EXPECT_EQ(game.m_forcePlayerMaxSidesStart, -1.0f);
        EXPECT_EQ(game.m_playerSidesMax, c.sidesMax);
        EXPECT_EQ(game.m_totalPlayerPolygonDelta, 0.0f);
        EXPECT_EQ(game.m_totalPlayerPolygonCount, 0);
        EXPECT_EQ(game.m_lastPlayerPolygonDelta, 0.0f);
        EXPECT_EQ(game.m_lastPlayerPolygonTime, -1.0f);
        EXPECT_EQ(game.m_lastTrackIndex, 0);
        EXPECT_EQ(game.m_lastTrackStartOffset, 0);
        EXPECT_EQ(game.m_timer, 0.0f);
        EXPECT_EQ(BlockPattern(0), kEmptyPattern);  // a round track, not a menu one
    }
}

}  // namespace
}  // namespace zorblent
