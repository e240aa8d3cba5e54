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

}  // namespace
}  // namespace zorblent
