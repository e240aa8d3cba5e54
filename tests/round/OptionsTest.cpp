// The player's options: reached from the welcome screen, each change heard or seen at once and
// saved the moment it is made, read back at the next start, and a damaged saved value read as the
// option's default.
#include <gtest/gtest.h>

#include "game/progress/PreferenceKeys.h"
#include "tests/round/RoundScenario.h"

namespace zorblent {
namespace {

class Options : public RoundScenario {
protected:
    // From the stage select Boot leaves the game on, back to the welcome screen and into the options.
    void OpenOptions() {
        host->Run(0.25f);
        ASSERT_TRUE(host->Press("OnBackButton"));
        ASSERT_EQ(game().m_gameState, GameState::Welcome);
        ASSERT_TRUE(host->Press("OnWelcomeOptionsPressed"));
        ASSERT_EQ(game().m_gameState, GameState::Options);
    }
};

TEST_F(Options, ChangesAreHeardAtOnceSavedAndReadBackAtTheNextStart) {
    Boot(1, &audio);
    OpenOptions();
    for (int i = 0; i < 3; ++i) host->Press("OnOptionsMusicDownPressed");
    for (int i = 0; i < 12; ++i) host->Press("OnOptionsEffectsDownPressed");  // past the end stays at 0
    host->Press("OnOptionsEffectsUpPressed");
    host->Press("OnOptionsCalmPressed");
    host->Press("OnOptionsAnalyticsPressed");
    for (int i = 0; i < 3; ++i) host->Press("OnOptionsOffsetUpPressed");
    host->Press("OnOptionsOffsetDownPressed");

    EXPECT_EQ(game().optionsOffsetValue->text->text, "+10 MS");
    EXPECT_FLOAT_EQ(audio.Source("musicEasy").volume, 0.7f);
    EXPECT_FLOAT_EQ(audio.Source("musicLudicrous").volume, 0.7f);
    EXPECT_FLOAT_EQ(audio.Source("soundUIAccept").volume, 0.1f);
    EXPECT_FLOAT_EQ(audio.Source("soundCoin").volume, 0.1f);
    EXPECT_EQ(game().optionsMusicValue->text->text, "70%");
    EXPECT_EQ(game().optionsEffectsValue->text->text, "10%");

    PreferencesStore& store = host->world().preferences;
    EXPECT_EQ(store.GetInt(keys::kMusicVolume, -1), 7);
    EXPECT_EQ(store.GetInt(keys::kEffectsVolume, -1), 1);
    EXPECT_EQ(store.GetInt(keys::kFewerFlashes, -1), 1);
    EXPECT_EQ(store.GetInt(keys::kAnalyticsOff, -1), 1);
    EXPECT_EQ(store.GetInt(keys::kAudioOffset, -1), 10);

    // A fresh read of the same store, as at the next start.
    Game& g = game();
    g.m_musicVolume = g.m_effectsVolume = Game::kVolumeSteps;
    g.m_fewerFlashes = false;
    g.m_analyticsOn = true;
    g.m_audioOffsetMs = 0;
    g.LoadData();
    EXPECT_EQ(g.m_musicVolume, 7);
    EXPECT_EQ(g.m_effectsVolume, 1);
    EXPECT_TRUE(g.m_fewerFlashes);
    EXPECT_FALSE(g.m_analyticsOn);
    EXPECT_EQ(g.m_audioOffsetMs, 10);
    EXPECT_FLOAT_EQ(audio.Source("musicMedium").volume, 0.7f);

    // The headless host has no window: full screen is neither offered nor taken.
    EXPECT_FALSE(game().optionsFullScreen->IsShown());
    host->Press("OnOptionsFullScreenPressed");
    EXPECT_FALSE(store.HasKey(keys::kFullScreen));

    // A reset erases the progress, not the player's options.
    g.ResetData();
    g.LoadData();
    EXPECT_EQ(g.m_musicVolume, 7);
    EXPECT_TRUE(g.m_fewerFlashes);
}

// The calibration screen takes each tap at the music's position and tells the offset once the
// first few taps are past.
TEST_F(Options, TappingAlongSetsTheOffsetFromTheMusicsPosition) {
    Boot(1, &audio);
    OpenOptions();
    ASSERT_TRUE(host->Press("OnOptionsCalibratePressed"));
    Game& g = game();
    ASSERT_EQ(g.m_gameState, GameState::Calibration);
    ASSERT_NE(g.m_musicCurrent, nullptr);
    EXPECT_TRUE(g.m_musicCurrent->IsPlaying());
    for (int beat = 20; beat < 30; ++beat) {
        g.m_musicCurrent->SetTime(static_cast<float>(beat) * g.m_musicBeatTime + 0.05f);
        host->Press("OnCalibrationTapPressed");
    }
    EXPECT_EQ(g.m_audioOffsetMs, 50);
    EXPECT_EQ(host->world().preferences.GetInt(keys::kAudioOffset, 0), 50);
    EXPECT_EQ(g.calibrationValue->text->text, "+50 MS");
    host->Run(0.25f);
    host->Press("OnBackButton");
    EXPECT_EQ(g.m_gameState, GameState::Options);
    EXPECT_EQ(g.optionsOffsetValue->text->text, "+50 MS");
}

TEST_F(Options, DamagedSavedOptionsFallBackToTheirDefaults) {
    struct Case {
        std::string_view key;
        int value;
    };
    const Case cases[] = {
        {keys::kMusicVolume, 11},  {keys::kMusicVolume, -1}, {keys::kEffectsVolume, 1000}, {keys::kFewerFlashes, 2},
        {keys::kAnalyticsOff, -5}, {keys::kFullScreen, 7},   {keys::kAudioOffset, 501},    {keys::kAudioOffset, -9000},
    };
    Boot();
    Game& g = game();
    for (const Case& c : cases) {
        LoadOnly(c.key, c.value);
        EXPECT_EQ(g.m_musicVolume, Game::kVolumeSteps) << c.key << " = " << c.value;
        EXPECT_EQ(g.m_effectsVolume, Game::kVolumeSteps) << c.key << " = " << c.value;
        EXPECT_FALSE(g.m_fewerFlashes) << c.key << " = " << c.value;
        EXPECT_TRUE(g.m_analyticsOn) << c.key << " = " << c.value;
        EXPECT_FALSE(g.m_fullScreen) << c.key << " = " << c.value;
        EXPECT_EQ(g.m_audioOffsetMs, 0) << c.key << " = " << c.value;
    }
}

TEST_F(Options, WithStatisticsOffNoEventIsSent) {
    Boot();
    OpenOptions();
    host->Press("OnOptionsAnalyticsPressed");
    const std::size_t before = host->world().analytics.events.size();
    host->Run(0.25f);
    host->Press("OnBackButton");
    SetProgress(10.0f);
    StartRound(Difficulty::Easy);
    host->Run(1.0f);
    EXPECT_EQ(host->world().analytics.events.size(), before);
}

TEST_F(Options, TheFirstStartWarnsOfFlashingWithTheSwitchBesideItOnce) {
    host = std::make_unique<HeadlessHost>(HeadlessOptions{});
    std::string error;
    ASSERT_TRUE(host->Start(&error)) << error;
    Game& g = game();
    ASSERT_TRUE(host->RunUntil([&] { return g.m_gameState == GameState::Welcome; }, 600));
    EXPECT_TRUE(g.flashWarning->IsShown());
    ASSERT_TRUE(host->Press("OnOptionsCalmPressed"));
    EXPECT_TRUE(g.m_fewerFlashes);
    EXPECT_EQ(g.flashWarningCalmToggleImage->localScale.x, 1.0f) << "the switch shows on";
    host->Run(0.25f);
    host->Press("OnWelcomeStartPromptPressed");
    EXPECT_EQ(host->world().preferences.GetInt(keys::kFlashWarningSeen, 0), 1);
    host->Run(0.25f);
    host->Press("OnBackButton");
    ASSERT_EQ(g.m_gameState, GameState::Welcome);
    EXPECT_FALSE(g.flashWarning->IsShown());
    host->Press("OnOptionsCalmPressed");
    EXPECT_TRUE(g.m_fewerFlashes) << "the switch is gone with the warning";
}

}  // namespace
}  // namespace zorblent
