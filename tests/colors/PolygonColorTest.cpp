#include <gtest/gtest.h>

#include "drawing/SchemeColor.h"
#include "tests/colors/ColorTestSupport.h"
#include "tests/colors/ColorsFixture.h"

namespace zorblent {
namespace {

using PolygonColor = testing_colors::ColorsFixture;

const ColorData& At(int scheme) {
    return kColorData[static_cast<std::size_t>(scheme)];
}
const Color kHueShiftEvenAtZero = {0.75f, 0.0f, 0.0f, 1.0f};

TEST_F(PolygonColor, OnlySchemeZeroOwnedColoursEveryBlockAzure) {
    game.m_gameState = GameState::Playing;
    game.m_colorSeed = 417;
    for (int trackIndex : {0, 31, 32, 1000, 8191}) {
        EXPECT_EQ(game.GetPolygonColor(3.5f, trackIndex, 10), Color::FromRgba8(0x069AF3FF)) << trackIndex;
        EXPECT_EQ(game.GetPolygonColor(3.5f, trackIndex, 11), Color::FromRgba8(0x013350FF)) << trackIndex;
    }
}

TEST_F(PolygonColor, BlocksOfThirtyTwoStepsWalkTheRotationFromTheSeed) {
    game.m_gameState = GameState::Playing;
    Own({5, 0});
    game.m_colorSeed = 999;  // (0 + 999) mod 2 = 1: the first block takes the list's second entry
    struct Case {
        int trackIndex;
        Color even;
    };
    const Case cases[] = {
        {0, At(0).c1}, {31, At(0).c1}, {32, kHueShiftEvenAtZero}, {63, kHueShiftEvenAtZero}, {64, At(0).c1},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ColorNear(game.GetPolygonColor(0.0f, c.trackIndex, 0), c.even)) << c.trackIndex;
}

TEST_F(PolygonColor, AnEmptyRotationFallsBackToSchemeZero) {
    game.m_gameState = GameState::Playing;
    Own({0, 7});
    game.m_listColorsOwnedAndEnabled.clear();
    EXPECT_EQ(game.GetPolygonColor(0.0f, 100, 1), At(0).c2);
}

TEST_F(PolygonColor, TheShopDrawsTheBrowsedSchemeWashedOutUnlessItIsUsable) {
    game.m_gameState = GameState::ColorsShop;
    Own({0, 5, 20});
    game.m_colorsDisabled[20] = 1;
    struct Case {
        int browsed;
        bool usable;
    };
    const Case cases[] = {{0, true}, {5, true}, {20, false}, {2, false}};
    for (const Case& c : cases) {
        game.m_colorShopActiveColor = c.browsed;
        for (int trackIndex : {0, 40, 4000}) {
            const Color plain = SchemeColor(At(c.browsed), 6.0f, 2, 0.0f, game.m_musicMeasureTime);
            EXPECT_EQ(game.GetPolygonColor(6.0f, trackIndex, 2), c.usable ? plain : WashOut(plain))
                << c.browsed << " at " << trackIndex;
        }
    }
}

TEST_F(PolygonColor, ALockedStageWashesTheRotationOutOnTheStageSelectOnly) {
    Own({5, 0});
    game.m_colorSeed = 0;
    const Color rotation = kHueShiftEvenAtZero;  // block 0 takes scheme 5
    struct Case {
        GameState state;
        bool lockShown;
        Color expected;
    };
    const Case cases[] = {
        {GameState::StageSelect, true, WashOut(rotation)},
        {GameState::StageSelect, false, rotation},
        {GameState::Playing, true, rotation},
        {GameState::GameOver, true, rotation},
    };
    for (const Case& c : cases) {
        game.m_gameState = c.state;
        game.stageSelectLocked->SetActive(c.lockShown);
        EXPECT_TRUE(ColorNear(game.GetPolygonColor(0.0f, 3, 0), c.expected)) << GameStateName(c.state);
    }
}

TEST_F(PolygonColor, ALockPanelInsideAHiddenScreenDoesNotCount) {
    Own({0});
    game.m_gameState = GameState::StageSelect;
    game.stageSelectLocked->SetActive(true);
    stageSelectPanel->SetActive(false);
    EXPECT_EQ(game.GetPolygonColor(0.0f, 0, 0), At(0).c1);
}

TEST_F(PolygonColor, HueShiftFollowsTheRoundClockInMeasures) {
    game.m_gameState = GameState::Playing;
    Own({22});  // shifterx4: one hue turn in 32 * 8/255 measures
    game.m_musicMeasureTime = 60.0f / 144.0f * 4.0f;
    game.m_timer = At(22).c1.a * 32.0f * game.m_musicMeasureTime * 0.5f;  // half a turn: cyan
    EXPECT_TRUE(ColorNear(game.GetPolygonColor(0.0f, 0, 0), {0.0f, 0.75f, 0.75f, 1.0f}));
    EXPECT_TRUE(ColorNear(game.GetPolygonColor(0.0f, 0, 1), {0.0f, 0.25f, 0.25f, 1.0f}));  // no opposite hue
}

}  // namespace
}  // namespace zorblent
