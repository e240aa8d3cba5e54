// The session every player's host runs the game through, driven as a host drives it: pointer and
// key events between frames, the app's pause, and frames on a renderer that has no surface (it
// draws nothing). What the recording notes is what a replay of the run will do.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/base/TextFile.h"
#include "engine/replay/Recorder.h"
#include "hosts/headless/HeadlessPlatform.h"
#include "platform/Layout.h"
#include "session/GameSession.h"
#include "session/NamePrompt.h"
#include "session/StoredRounds.h"
#include "tests/support/MemoryByteStore.h"

namespace zorblent {
namespace {

class SixtyHertz : public SessionHost {
public:
    void StampInput(FrameInput& input) override {
        m_seconds += 1.0 / 60.0;
        input.unscaledDeltaTime = 1.0f / 60.0f;
        input.realTimeSinceStartup = m_seconds;
        input.screenWidth = 1080;
        input.screenHeight = 1920;
    }

private:
    double m_seconds = 0.0;
};

struct GameSessionTest : ::testing::Test {
    void SetUp() override {
        const std::string path = std::string(ZORBLENT_SOURCE_ASSET_DIR) + "/scene.json";
        std::string text, error;
        ASSERT_TRUE(ReadTextFile(path, &text, &error)) << error;
        ASSERT_TRUE(session.LoadScene(text, path).empty());
        ASSERT_TRUE(session.StartSound(music).empty());
        session.steps().SetRecorder(&recorder);
        ASSERT_TRUE(session.CreateGame().empty());
        session.Begin(renderer);
    }

    // The middle of a shown element, in the surface's pixels.
    Vec2 Middle(std::string_view name) {
        const Element* e = session.scene().Find(name);
        EXPECT_TRUE(e != nullptr && e->IsShown()) << name;
        if (e == nullptr) return {};
        const ElementGeometry g = ComputeGeometry(*e, world.platform.canvas);
        return g.localToScreen.Apply({(g.rectMin.x + g.rectMax.x) / 2, (g.rectMin.y + g.rectMax.y) / 2});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) session.Frame(0.0);
    }
    // Past the splash screen, with the welcome screen's prompt in place.
    bool Welcomed() {
        for (int i = 0; i < 1200 && session.View().state != GameState::Welcome; ++i) session.Frame(0.0);
        Frames(60);
        return session.View().state == GameState::Welcome;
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

    std::string Recorded() {
        recorder.Finish();
        return out.str();
    }

    HeadlessPlatform world{ZORBLENT_SOURCE_ASSET_DIR, 1, nullptr, HeadlessServices::Local};
    AudioRouter audio;
    MemoryByteStore replays, music;
    StoredRounds kept{replays};
    SixtyHertz surface;
    GameSession session{
        surface, world.platform, audio, world.answers, *world.localServices, kept, ZORBLENT_SOURCE_ASSET_DIR, 4};
    std::ostringstream out;
    Recorder recorder{out};
    Renderer renderer{world.fonts};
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

}  // namespace
}  // namespace zorblent
