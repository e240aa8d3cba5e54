#include <gtest/gtest.h>

#include "tests/controller/ControllerFixture.h"
#include "tests/controller/FakeMusic.h"

namespace zorblent {
namespace {

class MusicLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.audio = &audio;
        host = std::make_unique<HeadlessHost>(options);
        std::string error;
        ASSERT_TRUE(host->Start(&error)) << error;
        ASSERT_TRUE(host->RunUntil([&] { return host->game().m_gameState == GameState::Welcome; }, 600));
        Game& g = host->game();
        g.m_bestTime[0] = 70.0f;  // no tutorial
        // With the seven tips counted as seen, the start press leads straight to the round instead
        // of a tip.
        g.m_gameOverTipCounter = 7;
        // The welcome screen ignores its start button for the first 0.2 s.
        host->Run(0.3f);
        host->Press("OnWelcomeStartPromptPressed");
        host->Run(0.3f);
    }

    // Declared before the host, which is handed its address: members are destroyed in reverse
    // order, so the host goes first.
    FakeMusicAudio audio;
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(MusicLockTest, StartButtonWaitsForTheClip) {
    Game& g = host->game();
    audio.music.clip.state = AudioDataLoadState::Loading;
    host->Press("OnStageSelectStartPromptPressed");
    EXPECT_EQ(g.m_gameState, GameState::StageSelect);
    audio.music.clip.state = AudioDataLoadState::Loaded;
    host->Press("OnStageSelectStartPromptPressed");
    EXPECT_EQ(g.m_gameState, GameState::Playing);
    EXPECT_TRUE(audio.music.playing);
}

TEST_F(MusicLockTest, RoundClockConvergesOnTheHeardMusic) {
    Game& g = host->game();
    host->Press("OnStageSelectStartPromptPressed");
    ASSERT_EQ(g.m_gameState, GameState::Playing);
    g.m_track.assign(Game::m_trackLength, 0);  // nothing to match, so the round lasts
    // The music is heard 0.3 s later than the round clock thinks; the lock pulls the clock back.
    const float dt = 1.0f / 60.0f;
    float heard = 0.0f;
    for (int i = 0; i < 120; ++i) {
        audio.music.position = heard;
        host->Frame(dt);
        heard += dt;
        if (i == 0) heard -= 0.3f;
    }
    // After two seconds about e^-2 of the gap is left.
    EXPECT_LT(std::fabs(g.m_timer - (audio.music.position + g.m_latencyCompensation)), 0.3f * 0.2f);
    // By now twelve seconds have run in all, which at the same rate leaves about 0.3 * e^-12, far
    // below the 5 ms allowed.
    for (int i = 0; i < 600; ++i) {
        audio.music.position = heard;
        host->Frame(dt);
        heard += dt;
    }
    EXPECT_NEAR(g.m_timer, audio.music.position + g.m_latencyCompensation, 0.005f);
}

TEST_F(MusicLockTest, GapsOfASecondOrMoreAreLeftAlone) {
    Game& g = host->game();
    host->Press("OnStageSelectStartPromptPressed");
    ASSERT_EQ(g.m_gameState, GameState::Playing);
    host->Frames(30);
    const float before = g.m_timer;
    audio.music.position = before + 1.2f;  // e.g. a seek the clock never heard
    host->Frame(1.0f / 32.0f);             // a whole number of the frame clock's steps
    EXPECT_FLOAT_EQ(g.m_timer, before + 1.0f / 32.0f) << "only the round delta is added";
}

}  // namespace
}  // namespace zorblent
