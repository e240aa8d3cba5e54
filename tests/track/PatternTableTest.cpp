/*
 * Checks the pattern table through its two lookups, PatternShape and PatternReward, each read by
 * pattern and step, with 0 meaning an empty cell. The first tests state general rules: pattern
 * zero is blank, the others pay once on their last shape, and shapes have three to seven sides.
 * The later ones compare against written-out numbers, so editing a pattern means updating the
 * rows, the total and perhaps the sampled steps here. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/track/PatternTable.h"

namespace zorblent {
namespace {

// Scans every step and keeps the latest hit; a pattern without shapes gives -1, which no real step
// equals.
int LastShapeStep(int pattern) {
    int last = -1;
    for (int s = 0; s < kPatternLength; ++s)
        if (PatternShape(pattern, s) != 0) last = s;
    return last;
}

int ShapeCount(int pattern) {
    int count = 0;
    for (int s = 0; s < kPatternLength; ++s) count += PatternShape(pattern, s) != 0;
    return count;
}

TEST(PatternTable, PatternZeroIsSilentAndPaysNothing) {
    for (int s = 0; s < kPatternLength; ++s) {
        EXPECT_EQ(PatternShape(kEmptyPattern, s), 0) << "step " << s;
        EXPECT_EQ(PatternReward(kEmptyPattern, s), 0) << "step " << s;
    }
}

TEST(PatternTable, EveryOtherPatternPaysOnceOnItsLastShape) {
    // Starts at 1 because pattern zero has no reward and would fail the count of exactly one.
    for (int p = 1; p < kPatternCount; ++p) {
        int rewardCells = 0;
        for (int s = 0; s < kPatternLength; ++s) {
            if (PatternReward(p, s) == 0) continue;
            ++rewardCells;
            // A reward on an earlier shape, or on an empty step after the last one, fails here.
            EXPECT_EQ(s, LastShapeStep(p)) << "pattern " << p;
            EXPECT_GE(PatternReward(p, s), 1) << "pattern " << p;
            EXPECT_LE(PatternReward(p, s), 6) << "pattern " << p;
        }
        EXPECT_EQ(rewardCells, 1) << "pattern " << p;
    }
}

TEST(PatternTable, ShapesAreTrianglesToSevenSided) {
    for (int p = 0; p < kPatternCount; ++p)
        for (int s = 0; s < kPatternLength; ++s) {
            const int sides = PatternShape(p, s);
            EXPECT_TRUE(sides == 0 || (sides >= 3 && sides <= 7)) << "pattern " << p << " step " << s;
        }
}

TEST(PatternTable, HoldsTheCatalogueShapeAndRewardCounts) {
    // Shape count, reward step and reward of every pattern, as the catalogue lists them.
    struct Row {
        int shapes, rewardStep, reward;
    };
    // The row's position is the pattern number. A step of -1 means no reward; a row left out at
    // the end would be filled with zeros and fail against a pattern that has shapes.
    constexpr Row kRows[kPatternCount] = {
        {0, -1, 0},   // 0
        {2, 16, 1},   // 1
        {2, 16, 1},   // 2
        {2, 16, 1},   // 3
        {12, 26, 2},  // 4
        {12, 26, 2},  // 5
        {4, 24, 2},   // 6
        {4, 24, 2},   // 7
        {2, 16, 1},   // 8
        {14, 25, 3},  // 9
        {14, 25, 3},  // 10
        {7, 24, 3},   // 11
        {7, 24, 3},   // 12
        {8, 19, 4},   // 13
        {8, 19, 4},   // 14
        {8, 26, 4},   // 15
        {8, 26, 4},   // 16
        {14, 25, 5},  // 17
        {14, 25, 5},  // 18
        {9, 26, 5},   // 19
        {9, 26, 5},   // 20
        {2, 16, 1},   // 21
        {9, 20, 6},   // 22
        {9, 20, 6},   // 23
        {8, 26, 6},   // 24
        {8, 26, 6},   // 25
        {9, 20, 6},   // 26
        {9, 20, 6},   // 27
    };
    int nonZeroCells = 0;
    for (int p = 0; p < kPatternCount; ++p) {
        EXPECT_EQ(ShapeCount(p), kRows[p].shapes) << "pattern " << p;
        // Keeps the -1 of pattern zero from being used as a step.
        if (kRows[p].rewardStep >= 0) {
            EXPECT_EQ(PatternReward(p, kRows[p].rewardStep), kRows[p].reward) << "pattern " << p;
        }
        for (int s = 0; s < kPatternLength; ++s) nonZeroCells += (PatternShape(p, s) != 0) + (PatternReward(p, s) != 0);
    }
    // The shape column adds up to 214 and 27 patterns pay once, giving 241. The total catches a
    // stray reward on a step the rows do not list.
    EXPECT_EQ(nonZeroCells, 241);
}

TEST(PatternTable, ReadsStepsInPlace) {
    // Pattern 13 climbs 3-4-5-6 on steps 0-3 and comes back down on steps 16-19; pattern 19 holds
    // its lone shapes on steps 8, 14, 20 and 26.
    const int climb[] = {3, 4, 5, 6};
    // Reads both ends at once: i = 0 expects 3 on steps 0 and 19, and i = 3 expects 6 on steps 3
    // and 16.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PatternShape(kThirdStageOpeningPattern, i), climb[i]);
        EXPECT_EQ(PatternShape(kThirdStageOpeningPattern, 19 - i), climb[i]);
    }
    EXPECT_EQ(PatternShape(19, 8), 6);
    EXPECT_EQ(PatternShape(19, 14), 3);
    EXPECT_EQ(PatternShape(19, 20), 5);
    EXPECT_EQ(PatternShape(19, 26), 4);
    EXPECT_EQ(PatternShape(26, 12), 3);
    EXPECT_EQ(PatternShape(26, 16), 7);
}

TEST(PatternTable, PoolsWidenTheSideRange) {
    // The first stage's pool (1-7) stays within three to five sides; hexagons come with 8 and the
    // seven-sided shapes first with 21.
    auto maxSides = [](int from, int to) {
        // Both ends of the range are included.
        int most = 0;
        for (int p = from; p <= to; ++p)
            for (int s = 0; s < kPatternLength; ++s) most = std::max(most, PatternShape(p, s));
        return most;
    };
    // The maximum must be met exactly, so a pool that lost its last five-sided shape fails as well
    // as one that gained a hexagon.
    EXPECT_EQ(maxSides(1, 7), 5);
    EXPECT_EQ(maxSides(1, 20), 6);
    EXPECT_EQ(PatternShape(kFirstHexagonsPattern, 0), 6);
    EXPECT_EQ(PatternShape(kFirstSevenSidedPattern, 0), 7);
}

}  // namespace
}  // namespace zorblent
