// The session every player's host runs the game through, driven as a host drives it: pointer and
// key events between frames, the app's pause, and frames on a renderer that has no surface (it
// draws nothing). What the recording notes is what a replay of the run will do.
#include <gtest/gtest.h>

#include "game/progress/PreferenceKeys.h"
#include "platform/Layout.h"
#include "tests/render/SessionWorld.h"

namespace zorblent {
namespace {

struct GameSessionTest : ::testing::Test, SessionWorld {
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Start(&error)) << error;
    }

    // The middle of a shown element, in the surface's pixels.
    Vec2 Middle(std::string_view name) {
        const Element* e = session.scene().Find(name);
        EXPECT_TRUE(e != nullptr && e->IsShown()) << name;
        if (e == nullptr) return {};
        const ElementGeometry g = ComputeGeometry(*e, world.platform.canvas);
        return g.localToScreen.Apply({(g.rectMin.x + g.rectMax.x) / 2, (g.rectMin.y + g.rectMax.y) / 2});
    }

    // A keyboard key pressed and let go before the next frame.
    void Tap(int keyCode) {
        session.KeyboardKey(keyCode, true, false);
        session.KeyboardKey(keyCode, false, false);
        Frames(1);
    }
    // From the welcome screen into the first round, through the tutorial the keys steer out of.
    bool InRound() {
        session.steps().Press("OnWelcomeStartPromptPressed");
        Frames(30);
        session.steps().Press("OnStageSelectStartPromptPressed");
        Frames(30);
        for (const int side : {keycode::kA, keycode::kD}) {
            session.KeyboardKey(side, true, false);
            Frames(10);
            session.KeyboardKey(side, false, false);
            Frames(1);
        }
        for (int i = 0; i < 600 && session.View().state != GameState::Playing; ++i) Frames(1);
        return session.View().state == GameState::Playing;
    }
    bool KeyHeldInGame(Key key) { return world.time.Input().KeyHeld(key); }
};

TEST_F(GameSessionTest, AnAppPauseLetsGoOfWhatIsHeldBeforeTheGamePausesAndNothingLandsAfterIt) {
    ASSERT_TRUE(Welcomed());
    const Vec2 prompt = Middle("welcomeStartPrompt");
    session.PointerDown(GameSession::kMouseFinger, prompt);
    session.TouchDown(7001, prompt);  // a finger on the same button
    session.KeyChanged(Key::Space, true, false);
    session.SetAppPaused(true);
    session.SetAppPaused(true);  // the window's second event of the same pause changes nothing
    session.SetAppPaused(false);
    // Let go after the pause: the press was cancelled with it, so it clicks nothing.
    session.PointerUp(GameSession::kMouseFinger, prompt);
    session.TouchUp(7001, prompt);
    Frames(30);
    EXPECT_EQ(world.time.Input().keysHeld, 0u);
    EXPECT_EQ(world.time.Input().touchCount, 0);
    EXPECT_EQ(session.View().state, GameState::Welcome);

    const std::string recorded = Recorded();
    const std::size_t pause = recorded.find("app pause");
    ASSERT_NE(pause, std::string::npos) << recorded;
    EXPECT_EQ(recorded.find("app pause", pause + 1), std::string::npos) << "one pause, noted once";
    // Both pointers' holds are let go in the recording before the pause, as the game saw them.
    for (const std::size_t at :
         {recorded.find("release welcomeStartPrompt"),
          recorded.find("release welcomeStartPrompt", recorded.find("release welcomeStartPrompt") + 1)})
        EXPECT_LT(at, pause) << recorded;
    EXPECT_EQ(recorded.find("press "), std::string::npos) << recorded;
}

TEST_F(GameSessionTest, AClickBetweenFramesCallsItsHandlerAndATouchBeyondTheFingersIsNotFollowed) {
    ASSERT_TRUE(Welcomed());
    const Vec2 prompt = Middle("welcomeStartPrompt");
    // Four fingers are followed; a fifth is not, and its lifting clicks nothing.
    for (int id = 1; id <= 5; ++id) session.TouchDown(100 + id, {1.0f, 1.0f});
    session.TouchDown(200, prompt);
    session.TouchUp(200, prompt);
    Frames(1);
    EXPECT_EQ(world.time.Input().touchCount, 4);
    EXPECT_EQ(session.View().state, GameState::Welcome) << "the fifth finger's tap is not a click";
    for (int id = 1; id <= 4; ++id) session.TouchUp(100 + id, {1.0f, 1.0f});
    session.PointerDown(GameSession::kMouseFinger, prompt);
    session.PointerUp(GameSession::kMouseFinger, prompt);
    Frames(1);
    EXPECT_NE(Recorded().find("press OnWelcomeStartPromptPressed"), std::string::npos);
}

// The keys screen binds the next key pressed on a row; the session reads keys by the new binding
// from then on, the saved file keeps it, and Escape is never taken.
TEST_F(GameSessionTest, AKeyBoundOnTheKeysScreenIsTheOneThatSteers) {
    world.app.window = true;
    ASSERT_TRUE(Welcomed());
    session.steps().Press("OnWelcomeOptionsPressed");
    Frames(30);
    EXPECT_TRUE(session.scene().Find("optionsKeys")->IsShown());
    session.steps().Press("OnOptionsKeysPressed");
    Frames(30);
    ASSERT_EQ(session.View().state, GameState::Keys);
    EXPECT_EQ(session.scene().Find("keysLeftValue")->text->text, "KEY 4");

    constexpr int kJ = 13;
    session.steps().Press("OnKeysLeftPressed");
    Frames(1);
    EXPECT_EQ(session.scene().Find("keysLeftValue")->text->text, "?");
    EXPECT_TRUE(session.scene().Find("keysPrompt")->IsShown());
    Tap(keycode::kEscape);  // leaves the row as it was, and the screen open
    EXPECT_EQ(session.View().state, GameState::Keys);
    EXPECT_EQ(session.View().keys.KeyOf(BoundAction::Left), keycode::kA);
    session.steps().Press("OnKeysLeftPressed");
    Tap(kJ);
    EXPECT_EQ(session.View().keys.KeyOf(BoundAction::Left), kJ);
    EXPECT_EQ(world.preferences.GetInt(keys::kKeyLeft, 0), kJ);
    EXPECT_EQ(session.scene().Find("keysLeftValue")->text->text, "KEY 13");
    EXPECT_FALSE(session.scene().Find("keysPrompt")->IsShown());

    // Right takes J: the two trade, so no key stands for two sides.
    session.steps().Press("OnKeysRightPressed");
    Tap(kJ);
    EXPECT_EQ(session.View().keys.KeyOf(BoundAction::Right), kJ);
    EXPECT_EQ(session.View().keys.KeyOf(BoundAction::Left), keycode::kD);

    EXPECT_TRUE(session.KeyboardKey(kJ, true, false));
    Frames(1);
    EXPECT_TRUE(KeyHeldInGame(Key::D));
    EXPECT_FALSE(KeyHeldInGame(Key::A));
    // Let go after a rebinding the key still lets go of the side it stood for when pressed.
    session.KeyboardKey(kJ, false, false);
    EXPECT_FALSE(session.KeyboardKey(keycode::kA, true, false)) << "A is no one's key any more";
    session.KeyboardKey(keycode::kA, false, false);
    Frames(1);
    EXPECT_EQ(world.time.Input().keysHeld, 0u);
}

// F11 and the options' switch are one setting: either changes the window and the saved option,
// and the switch shows what the key chose.
TEST_F(GameSessionTest, TheFullScreenKeyAndTheOptionsSwitchAreOneSetting) {
    world.app.window = true;
    ASSERT_TRUE(Welcomed());
    session.FullScreenKey();
    EXPECT_TRUE(world.app.fullScreen);
    EXPECT_EQ(world.preferences.GetInt(keys::kFullScreen, 0), 1);
    session.steps().Press("OnWelcomeOptionsPressed");
    Frames(30);
    EXPECT_EQ(session.scene().Find("optionsFullScreenToggleImage")->localScale.x, 1.0f) << "shown on";
    session.steps().Press("OnOptionsFullScreenPressed");
    EXPECT_FALSE(world.app.fullScreen);
    EXPECT_EQ(world.preferences.GetInt(keys::kFullScreen, 1), 0);
    session.FullScreenKey();
    EXPECT_TRUE(world.app.fullScreen);
    EXPECT_EQ(session.scene().Find("optionsFullScreenToggleImage")->localScale.x, 1.0f);
    EXPECT_NE(Recorded().find("press OnFullScreenKeyPressed"), std::string::npos) << "a replay holds the key";
}

// The pause screen by the keyboard alone: back arms the leave button and a second back leaves;
// confirm resumes, and takes the armed leave back.
TEST_F(GameSessionTest, OnThePauseBackLeavesWhenPressedTwiceAndConfirmResumes) {
    ASSERT_TRUE(Welcomed());
    ASSERT_TRUE(InRound());
    const Element* armed = session.scene().Find("playingPausedLeaveConfirm");
    Tap(keycode::kEscape);
    ASSERT_TRUE(session.View().roundPaused);
    Tap(keycode::kEscape);
    EXPECT_TRUE(armed->IsShown());
    Tap(keycode::kReturn);
    EXPECT_FALSE(armed->IsShown()) << "resuming takes the leave back";
    Tap(keycode::kEscape);
    EXPECT_TRUE(armed->IsShown()) << "the countdown stops for the armed leave";
    Tap(keycode::kEscape);
    EXPECT_NE(session.View().state, GameState::Playing);
    const std::string recorded = Recorded();
    const std::size_t first = recorded.find("press OnPlayingLeavePressed");
    ASSERT_NE(first, std::string::npos) << recorded;
    EXPECT_NE(recorded.find("press OnPlayingLeavePressed", first + 1), std::string::npos);
}

}  // namespace
}  // namespace zorblent
