/*
 * Checks the game's short pop animation and its button blinking against tables of expected values.
 * The pop runs from 1 down to 0 over two sixteenths of the current track, so ages are given in
 * sixteenths and scaled by m_musicSixteenthTime. The scale animation is checked at the same ages,
 * while blinking is driven by setting m_stateTimer directly, with no frames run.
 */
#include <gtest/gtest.h>

#include "game/Game.h"
#include "hosts/headless/HeadlessPlatform.h"

namespace zorblent {
namespace {

struct AnimationTest : ::testing::Test {
    HeadlessPlatform world{ZORBLENT_SOURCE_ASSET_DIR, 1};
    Scene scene;
    // Built from the two members above, so it must stay declared after them: members are
    // constructed in order and destroyed in reverse.
    Game game{world.platform, scene};
};

TEST_F(AnimationTest, PopFallsToRestWithinTwoSixteenthsOfTheStage) {
    struct Case {
        Difficulty stage;
        float sixteenths, value;
    };
    // The values fit (1 - sixteenths / 2) squared, held at 0 from two sixteenths on: 0.5 gives
    // 0.75 * 0.75 = 0.5625.
    const Case cases[] = {
        {Difficulty::Easy, 0.0f, 1.0f},      {Difficulty::Easy, 0.5f, 0.5625f}, {Difficulty::Easy, 1.0f, 0.25f},
        {Difficulty::Easy, 2.0f, 0.0f},      {Difficulty::Easy, 40.0f, 0.0f},   {Difficulty::Ludicrous, 1.0f, 0.25f},
        {Difficulty::Ludicrous, 2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        game.GenerateNewTrack(c.stage, true);
        // Read only after the track is generated, because the length of a sixteenth depends on the
        // stage.
        const float age = c.sixteenths * game.m_musicSixteenthTime;
        EXPECT_NEAR(game.GetAnimationValue(age), c.value, 1e-6f) << DifficultyName(c.stage) << " " << c.sixteenths;
    }
    // At 175 beats per minute the pop is over after about 0.171 s, at 120 after 0.25 s.
    EXPECT_GT(game.GetAnimationValue(0.17f), 0.0f);
    // Relies on the last case having left the Ludicrous track in force: 60 / 175 / 4 * 2 is about
    // 0.1714 s.
    EXPECT_EQ(game.GetAnimationValue(0.172f), 0.0f);
}

TEST_F(AnimationTest, ANegativeAgeMeansSinceTheStateBegan) {
    game.m_stateTimer = 0.0f;
    EXPECT_EQ(game.GetAnimationValue(-1.0f), 1.0f);
    game.m_stateTimer = game.m_musicSixteenthTime;
    EXPECT_FLOAT_EQ(game.GetAnimationValue(-1.0f), 0.25f);
    EXPECT_EQ(game.GetAnimationValue(0.0f), 1.0f);  // a given age does not look at the state timer
}

TEST_F(AnimationTest, PopScaleSqueezesAndStretchesThenSettles) {
    struct Case {
        float sixteenths;
        Vec3 scale;
    };
    // With v as the pop value, x is 1 - v and y is 1 + 2v: at one sixteenth v is 0.25, giving 0.75
    // and 1.5.
    const Case cases[] = {
        {0.0f, {0.0f, 3.0f, 1.0f}},
        {1.0f, {0.75f, 1.5f, 1.0f}},
        {2.0f, {1.0f, 1.0f, 1.0f}},
        {5.0f, {1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const Vec3 s = game.GetLocalScaleAnimation(c.sixteenths * game.m_musicSixteenthTime);
        EXPECT_FLOAT_EQ(s.x, c.scale.x) << c.sixteenths;
        EXPECT_FLOAT_EQ(s.y, c.scale.y) << c.sixteenths;
        EXPECT_FLOAT_EQ(s.z, c.scale.z) << c.sixteenths;
    }
}

TEST_F(AnimationTest, BlinkingTintsNormalAndHighlightedOnly) {
    constexpr Color kLight = {1.0f, 1.0f, 1.0f, 0.5f};
    constexpr Color kDark = {0.0f, 0.0f, 0.0f, 0.5f};
    struct Case {
        bool blink;
        float stateTimer;
        Color tint;
    };
    // While blinking, the tint depends on the state timer; with blinking off it is dark at either
    // time.
    const Case cases[] = {
        {true, 0.0f, kLight}, {true, 0.1f, kLight}, {true, 0.4f, kDark},  {true, 0.7f, kLight},
        {true, 1.0f, kDark},  {false, 0.1f, kDark}, {false, 0.7f, kDark},
    };
    Element& element = scene.Add("blinker", nullptr);
    element.button.emplace();
    // No colour here equals a tint, so a field left alone or overwritten by mistake shows up.
    const ColorBlock before = {{0.1f, 0.2f, 0.3f, 1.0f},
                               {0.2f, 0.3f, 0.4f, 1.0f},
                               {0.3f, 0.4f, 0.5f, 1.0f},
                               {0.4f, 0.5f, 0.6f, 0.5f},
                               1.5f,
                               0.25f};
    for (const Case& c : cases) {
        // Restored for each case, or a tint left by the one before could pass for a new one.
        element.button->colors = before;
        game.m_stateTimer = c.stateTimer;
        game.UpdateBlinkingButton(&element, c.blink);
        const ColorBlock& after = element.button->colors;
        EXPECT_EQ(after.normal, c.tint) << c.blink << " " << c.stateTimer;
        EXPECT_EQ(after.highlighted, c.tint) << c.blink << " " << c.stateTimer;
        EXPECT_EQ(after.pressed, before.pressed);
        EXPECT_EQ(after.disabled, before.disabled);
        EXPECT_EQ(after.colorMultiplier, before.colorMultiplier);
        EXPECT_EQ(after.fadeDuration, before.fadeDuration);
    }
}

TEST_F(AnimationTest, BlinkingSomethingThatIsNoButtonDoesNothing) {
    Element& plain = scene.Add("plain", nullptr);
    game.UpdateBlinkingButton(&plain, true);
    game.UpdateBlinkingButton(nullptr, true);
    EXPECT_FALSE(plain.button.has_value());
}

}  // namespace
}  // namespace zorblent
