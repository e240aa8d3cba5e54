// A game booted on the headless host and taken to a round the way a player gets there: the welcome
// screen, the stage select, the stage's arrows and the start button. Progress is set so that every
// stage is open and no tutorial or tip stands in the way.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/progress/PreferenceKeys.h"
#include "hosts/headless/HeadlessAutoplay.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/WalkToRound.h"
#include "tests/round/ScriptedAudio.h"

namespace zorblent {

class RoundScenario : public ::testing::Test {
protected:
    static constexpr float kDelta = HeadlessHost::kDefaultDelta;

    void Boot(int seed = 1, Audio* sources = nullptr) {
        nextTrackSeed = seed;
        HeadlessOptions options;
        options.seed = seed;
        options.audio = sources;
        host = std::make_unique<HeadlessHost>(options);
        std::string error;
        ASSERT_TRUE(host->Start(&error)) << error;
        ASSERT_TRUE(host->RunUntil([&] { return game().m_gameState == GameState::Welcome; }, 600));
        host->Run(0.25f);
        host->Press("OnWelcomeStartPromptPressed");
        ASSERT_EQ(game().m_gameState, GameState::StageSelect);
    }

    // With every sound and music source present; the music plays on with the frames.
    void BootWithAudio(int seed = 1) {
        Boot(seed, &audio);
        host->onFrameInput = [this](const FrameInput& input) { audio.Advance(input.unscaledDeltaTime); };
    }

    // Every stage open, records of `bestTime` everywhere, all tips seen, the review answered; in the
    // game and in its saved progress alike, as if loaded from it (a round's replay starts from it).
    void SetProgress(float bestTime) {
        Game& g = game();
        g.m_bestTime.fill(bestTime);
        g.m_gameOverTipCounter = static_cast<int>(Game::m_gameOverTips.size());
        g.m_reviewStatus = ReviewStatus::AlreadyReviewed;
        PreferencesStore& prefs = host->world().preferences;
        for (int stage = 0; stage < kDifficultyCount; ++stage)
            prefs.SetFloat(IndexedKey(keys::kBestTime, stage), bestTime);
        prefs.SetInt(keys::kTipCounter, g.m_gameOverTipCounter);
        prefs.SetInt(keys::kReviewStatus, static_cast<int>(g.m_reviewStatus));
    }

    // The game reads its saved progress again from a store that holds only `key` = `value`.
    void LoadOnly(std::string_view key, int value) {
        MemoryPreferences& store = host->world().preferences;
        store.Clear();
        store.SetInt(key, value);
        game().LoadData();
    }

    void StartRound(Difficulty stage) {
        std::string stoppedAt;
        ASSERT_TRUE(WalkToRound(*host, stage, nextTrackSeed++, &stoppedAt)) << "stopped at " << stoppedAt;
    }

    // Frames with the autoplayer at the controls, until `done` holds or the round ends.
    void Autoplayed(Autoplay& bot, const std::function<bool()>& done, float delta = kDelta) {
        while (game().m_gameState == GameState::Playing && !done()) {
            StepAutoplay(bot, *host, delta);
            host->Frame(delta);
        }
        StepAutoplay(bot, *host, delta);  // lets go of the screen once the round is over
    }

    // The whole step of the track the round clock is in, counted from the round start.
    int RoundStep() const {
        const Game& g = host->game();
        return static_cast<int>(g.m_timer / g.m_musicSixteenthTime);
    }

    Game& game() { return host->game(); }

    ScriptedAudio audio;
    std::unique_ptr<HeadlessHost> host;
    int nextTrackSeed = 1;  // seeds the next round's track
};

}  // namespace zorblent
