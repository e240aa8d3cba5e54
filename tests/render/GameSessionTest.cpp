// The session every player's host runs the game through, driven as a host drives it: pointer and
// key events between frames, the app's pause, and frames on a renderer that has no surface (it
// draws nothing). What the recording notes is what a replay of the run will do.
#include <gtest/gtest.h>

#include "game/progress/PreferenceKeys.h"
#include "platform/Layout.h"
#include "session/NamePrompt.h"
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

    // A click on a shown element, handled in the next frame.
    void Click(std::string_view name) {
        const Vec2 at = Middle(name);
        session.PointerDown(GameSession::kMouseFinger, at);
        session.PointerUp(GameSession::kMouseFinger, at);
        Frames(2);
    }
    std::string Text(std::string_view name) {
        const Element* e = session.scene().Find(name);
        return e != nullptr && e->text ? e->text->text : "(no text)";
    }
    bool Shown(std::string_view name) {
        const Element* e = session.scene().Find(name);
        return e != nullptr && e->IsShown();
    }
    // The stage's board, over the stage select (the local client signs in by itself at the start).
    bool OnTheBoard() {
        if (!Welcomed()) return false;
        Click("welcomeStartPrompt");
        Frames(60);
        Click("stageSelectLeaderboardAndroid");
        return Shown("servicesScreen");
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

TEST_F(GameSessionTest, TheNamePromptIsTypedIntoAndOnlyANameTheServerWouldTakeIsKept) {
    ASSERT_TRUE(OnTheBoard());
    ASSERT_TRUE(Shown("servicesScreenName"));
    Click("servicesScreenName");
    ASSERT_TRUE(session.NameEntryOpen());
    EXPECT_EQ(Text("namePromptFieldText"), "Headless Player") << "it opens on the name the board shows";

    // Typing, an input method's composition and Backspace, one character (not one byte) at a time.
    session.TextReplaced("");
    session.TextTyped("Zo");
    session.TextTyped("\xC3\xAB");  // ë
    session.TextBackspace();
    session.TextComposing("rb");
    Frames(1);
    EXPECT_EQ(Text("namePromptFieldText"), "Zorb");
    EXPECT_EQ(session.NameEntryText(), "Zo") << "the composed text is not typed until it is chosen";
    // While the input method composes, its Backspace and Return are its own.
    session.TextBackspace();
    session.KeyChanged(Key::Return, true, false);
    Frames(1);
    EXPECT_TRUE(session.NameEntryOpen());
    EXPECT_EQ(session.NameEntryText(), "Zo");
    session.TextTyped("rb");
    EXPECT_EQ(session.NameEntryText(), "Zorb");
    session.TextTyped(std::string(200, 'x'));
    EXPECT_EQ(session.NameEntryText().size(), NamePrompt::kMostTypedCharacters) << "a paste is bounded";
    // The game hears none of the keys the name is typed with.
    session.KeyChanged(Key::Space, true, false);
    Frames(1);
    EXPECT_EQ(world.time.Input().keysHeld, 0u);
    // Nor the keyboard's keys its bindings name, nor a pad's sides: Space (bound to confirm) and
    // A (bound to the left side) are letters here, and the prompt stays open.
    EXPECT_FALSE(session.KeyboardKey(keycode::kSpace, true, false));
    EXPECT_FALSE(session.KeyboardKey(keycode::kA, true, false));
    session.PadButtonChanged(1, PadButton::LeftShoulder, true);
    Frames(1);
    EXPECT_EQ(world.time.Input().keysHeld, 0u);
    EXPECT_TRUE(session.NameEntryOpen());
    session.KeyboardKey(keycode::kSpace, false, false);
    session.KeyboardKey(keycode::kA, false, false);
    session.PadButtonChanged(1, PadButton::LeftShoulder, false);

    const std::string accents = [] {
        std::string text;
        for (int i = 0; i < 24; ++i) text += "\xC3\xA9";
        return text;
    }();
    struct Case {
        std::string name;
        const char* refusal;  // as the prompt shows it in English; nullptr: taken
    };
    const Case cases[] = {
        {accents + "e", "A NAME HAS AT MOST 24 CHARACTERS"},
        {"", "TYPE A NAME"},
        {"   ", "TYPE A NAME"},
        {"abc\xE2\x80\xAE"
         "def",
         "THIS CHARACTER CANNOT BE IN A NAME: U+202E"},                           // right-to-left override
        {"Zo\xE2\x80\x8Brb", "THIS CHARACTER CANNOT BE IN A NAME: U+200B"},       // zero-width space
        {"\xEF\xBB\xBFZorb", "THIS CHARACTER CANNOT BE IN A NAME: U+FEFF"},       // byte-order mark
        {"Zorb\xF3\xA0\x80\x81", "THIS CHARACTER CANNOT BE IN A NAME: U+E0001"},  // a tag character
        {"tab\there", "THIS CHARACTER CANNOT BE IN A NAME: U+0009"},
        {" PLAYER  8 ", "THIS IS THE NAME OF ANOTHER PLAYER"},
        {accents, nullptr},  // exactly as long as a name may be
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session.NameEntryOpen());
        session.TextReplaced(c.name);
        session.KeyChanged(Key::Return, true, false);
        Frames(2);
        if (c.refusal) {
            EXPECT_TRUE(session.NameEntryOpen());
            EXPECT_EQ(Text("namePromptProblem"), c.refusal);
            EXPECT_TRUE(Shown("namePromptProblem"));
        } else {
            EXPECT_FALSE(session.NameEntryOpen());
            EXPECT_EQ(world.localServices->PlayerName(), c.name);
        }
    }
    EXPECT_EQ(
        Text("servicesScreenRows").find(accents) != std::string::npos || Text("servicesScreenRows") == "NO SCORES YET",
        true)
        << Text("servicesScreenRows");

    // Cancelled by its button or Escape, the name stays as it was; the board is still there.
    for (const bool escape : {false, true}) {
        Click("servicesScreenName");
        ASSERT_TRUE(session.NameEntryOpen());
        session.TextReplaced("Someone else");
        if (escape) {
            session.KeyChanged(Key::Escape, true, false);
            Frames(1);
        } else {
            Click("namePromptCancel");
        }
        EXPECT_FALSE(session.NameEntryOpen());
        EXPECT_FALSE(Shown("namePrompt"));
        EXPECT_TRUE(Shown("servicesScreen")) << "Escape closed the prompt, not the board under it";
        EXPECT_EQ(world.localServices->PlayerName(), accents);
    }
    // Its save button sends too.
    Click("servicesScreenName");
    session.TextReplaced("Ada");
    Click("namePromptConfirm");
    EXPECT_FALSE(session.NameEntryOpen());
    EXPECT_EQ(world.localServices->PlayerName(), "Ada");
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
