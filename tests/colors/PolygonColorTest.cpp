/*
 * Checks the colour the running game gives a block from its position, track index and shape number
 * in several game states. Start comes first, because the saved values decide which schemes enter
 * the rotation. The tests then write game fields or press through the screens before calling
 * GetPolygonColor. Expected colours come from the catalogue, or from SchemeColor and WashOut
 * called directly.
 */
#include <gtest/gtest.h>

#include "game/drawing/SchemeColor.h"
#include "tests/colors/ColorTestSupport.h"
#include "tests/colors/ColorsFixture.h"

namespace zorblent {
namespace {

using PolygonColor = testing_colors::ColorsTest;

const ColorData& At(int scheme) {
    return kColorData[static_cast<std::size_t>(scheme)];
}
// Hue 0 at brightness 0.75, which a hue-shifting scheme gives even shapes at position 0 and time
// 0.
const Color kHueShiftEvenAtZero = {0.75f, 0.0f, 0.0f, 1.0f};

TEST_F(PolygonColor, OnlySchemeZeroOwnedColoursEveryBlockAzure) {
    Start();
    game().m_gameState = GameState::Playing;
    // With a single scheme in the rotation every remainder is 0, so neither the seed nor the block
    // changes the result.
    game().m_colorSeed = 417;
    for (int trackIndex : {0, 31, 32, 1000, 8191}) {
        EXPECT_EQ(game().GetPolygonColor(3.5f, trackIndex, 10), Color::FromRgba8(0x069AF3FF)) << trackIndex;
        EXPECT_EQ(game().GetPolygonColor(3.5f, trackIndex, 11), Color::FromRgba8(0x013350FF)) << trackIndex;
    }
}

TEST_F(PolygonColor, BlocksOfThirtyTwoStepsWalkTheRotationFromTheSeed) {
    Start({{"Color5", 1}});  // loads the rotation [5, 0]
    ASSERT_EQ(game().m_listColorsOwnedAndEnabled, (std::vector<int>{5, 0}));
    game().m_gameState = GameState::Playing;
    game().m_timer = 0.0f;
    game().m_colorSeed = 999;  // (0 + 999) mod 2 = 1: the first block takes the list's second entry
    struct Case {
        int trackIndex;
        Color even;
    };
    // The block is trackIndex / 32: index 31 gives (0 + 999) mod 2 = 1, scheme 0; index 32 gives
    // 1000 mod 2 = 0, scheme 5; index 64 gives 1001 mod 2 = 1 again.
    const Case cases[] = {
        {0, At(0).c1}, {31, At(0).c1}, {32, kHueShiftEvenAtZero}, {63, kHueShiftEvenAtZero}, {64, At(0).c1},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ColorNear(game().GetPolygonColor(0.0f, c.trackIndex, 0), c.even)) << c.trackIndex;
}

TEST_F(PolygonColor, AnEmptyRotationFallsBackToSchemeZero) {
    Start({{"ColorDisabled0", 1}});  // a store that switched off the only scheme
    ASSERT_TRUE(game().m_listColorsOwnedAndEnabled.empty());
    game().m_gameState = GameState::Playing;
    EXPECT_EQ(game().GetPolygonColor(0.0f, 100, 1), At(0).c2);
}

TEST_F(PolygonColor, TheShopDrawsTheBrowsedSchemeWashedOutUnlessItIsUsable) {
    Start({{"Color5", 1}, {"Color20", 1}, {"ColorDisabled20", 1}});
    OpenShop();
    struct Case {
        int browsed;
        bool usable;
    };
    // Scheme 20 is owned but disabled, 21 is not owned. BrowseTo only presses right, so reaching 0
    // last means wrapping past the end of the catalogue.
    const Case cases[] = {{5, true}, {20, false}, {21, false}, {0, true}};
    for (const Case& c : cases) {
        BrowseTo(c.browsed);
        game().m_timer = 0.0f;
        const Color plain = SchemeColor(At(c.browsed), 6.0f, 2, 0.0f, game().m_musicMeasureTime);
        // These lie in blocks 0, 1 and 125, so equal colours show that the rotation plays no part
        // in the shop.
        for (int trackIndex : {0, 40, 4000})
            EXPECT_EQ(game().GetPolygonColor(6.0f, trackIndex, 2), c.usable ? plain : WashOut(plain))
                << c.browsed << " at " << trackIndex;
    }
}

TEST_F(PolygonColor, ALockedStageWashesTheRotationOutOnTheStageSelect) {
    Start();
    ReachStageSelect();
    const Color azure = At(0).c1;
    EXPECT_EQ(game().GetPolygonColor(0.0f, 3, 0), azure);
    host.Press("OnStageSelectRightPressed");  // the second stage, locked for a new player
    ASSERT_TRUE(host.Shown("stageSelectLocked"));
    EXPECT_EQ(game().GetPolygonColor(0.0f, 3, 0), WashOut(azure));
}

TEST_F(PolygonColor, TheLockCountsOnlyOnTheStageSelect) {
    Start();
    ReachStageSelect();
    host.Press("OnStageSelectRightPressed");
    ASSERT_TRUE(host.Shown("stageSelectLocked"));
    for (GameState other : {GameState::Playing, GameState::GameOver, GameState::Tutorial}) {
        // Assigning the field leaves the locked stage selected, so only the state differs from the
        // stage select.
        game().m_gameState = other;
        EXPECT_EQ(game().GetPolygonColor(0.0f, 3, 0), At(0).c1) << GameStateName(other);
    }
}

TEST_F(PolygonColor, HueShiftFollowsTheRoundClockInMeasures) {
    // Disabling scheme 0 leaves 22 as the only entry, so the seed does not matter here.
    Start({{"Color22", 1}, {"ColorDisabled0", 1}});  // shifterx4 alone: one hue turn in 32 * 8/255 measures
    game().m_gameState = GameState::Playing;
    game().m_musicMeasureTime = 60.0f / 144.0f * 4.0f;
    // At 144 beats per minute a measure lasts 1.667 s and a turn about 1.673 s, which puts the
    // timer near 0.837 s.
    game().m_timer = At(22).c1.a * 32.0f * game().m_musicMeasureTime * 0.5f;  // half a turn: cyan
    EXPECT_TRUE(ColorNear(game().GetPolygonColor(0.0f, 0, 0), {0.0f, 0.75f, 0.75f, 1.0f}));
    EXPECT_TRUE(ColorNear(game().GetPolygonColor(0.0f, 0, 1), {0.0f, 0.25f, 0.25f, 1.0f}));  // no opposite hue
}

}  // namespace
}  // namespace zorblent
