// Slow motion and pause, played through the headless host with sound and music present.
#include <algorithm>
#include <cmath>

#include "game/progress/PreferenceKeys.h"
#include "tests/round/RoundScenario.h"

namespace zorblent {
namespace {

// The tests press handlers by name, run frames, and then read the game's fields, the scripted
// sources and the recorded events. StartQuietRound comes first wherever a round is needed, because
// it boots the host that the other helpers read.
class TimeAids : public RoundScenario {
protected:
    // A round on the first stage whose track holds nothing to match, so it lasts.
    void StartQuietRound() {
        BootWithAudio();
        SetProgress(100.0f);
        StartRound(Difficulty::Easy);
        std::fill(game().m_track.begin(), game().m_track.end(), 0);
        host->Frames(10);
    }

    ScriptedSource& Music() { return audio.Source("musicEasy"); }

    // The sixteenth the round is in; multiples of four begin a beat. At 0.125 s per sixteenth, a
    // timer of 0.3 is 2.4 steps, so two past the track length. Adding the length before the cast
    // keeps a slightly negative timer rounding down instead of towards zero.
    int TrackStep() const {
        const Game& g = host->game();
        return static_cast<int>(g.m_timer / g.m_musicSixteenthTime + static_cast<float>(Game::m_trackLength));
    }

    // Searches from the newest event back and gives null if none has the name. The pointer leads
    // into the recorder's own list, so use it before more events are recorded.
    const RecordedEvent* LastEvent(std::string_view name) const {
        const auto& events = host->world().analytics.events;
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    // An absent parameter comes back as a text that no test expects, so the comparison fails with
    // a readable message.
    static std::string Param(const RecordedEvent& e, std::string_view name) {
        for (const auto& [key, value] : e.params)
            if (key == name) return value;
        return "(missing)";
    }

    std::string PausedText() { return game().playingPausedTextText->text->text; }
};

TEST_F(TimeAids, OneCoinBuysSlowMotionUntilTheNextBeat) {
    StartQuietRound();
    Game& g = game();
    g.m_coins = 1;
    host->Press("OnPlayingSlowMotionPressed");
    EXPECT_TRUE(g.m_slowMotion);
    EXPECT_EQ(Music().pitch, 0.5f);
    ASSERT_NE(LastEvent("playingSlowMotion"), nullptr);
    EXPECT_EQ(Param(*LastEvent("playingSlowMotion"), "newSlowMotionState"), "true");

    const float before = g.m_timer;
    host->Frame();
    EXPECT_NEAR(g.m_timer - before, 0.5f * kDelta, 1e-3f) << "the round runs at half speed";
    // A beat lasts 60 frames in slow motion, so 240 leave ample room for the one charge.
    ASSERT_TRUE(host->RunUntil([&] { return g.m_coins == 0; }, 240));
    EXPECT_EQ(TrackStep() % 4, 0) << "charged as a beat began";
    EXPECT_FALSE(g.m_slowMotion);
    EXPECT_EQ(Music().pitch, 1.0f);
    EXPECT_EQ(host->world().preferences.GetInt(keys::kCoins), 0);
    EXPECT_TRUE(g.playingCoinReward->ActiveSelf());
    EXPECT_EQ(g.playingCoinRewardText->text->text, "-1");
    EXPECT_EQ(g.playingCoinRewardText->text->color, Color::Red());
}

TEST_F(TimeAids, WithoutCoinsSlowMotionIsRefusedAndStillReported) {
    StartQuietRound();
    Game& g = game();
    g.m_coins = 0;
    // Counted before the press, since only the difference belongs to this refusal.
    const int refusals = audio.Source("soundUIDenied").plays;
    host->Press("OnPlayingSlowMotionPressed");
    EXPECT_FALSE(g.m_slowMotion);
    EXPECT_EQ(Music().pitch, 1.0f);
    EXPECT_EQ(audio.Source("soundUIDenied").plays, refusals + 1);
    // Exact equality holds because no frame runs between the press and this check.
    EXPECT_EQ(g.m_coinBounceTime, host->world().time.FrameClock()) << "the wallet bounces";
    const RecordedEvent* e = LastEvent("playingSlowMotion");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Param(*e, "newSlowMotionState"), "false");
    EXPECT_EQ(Param(*e, "difficulty"), "Easy");
    EXPECT_EQ(Param(*e, "coins"), "0");
}

// Fifteen frames fall in each step of slow motion at 60 frames per second, sixty in each beat.
TEST_F(TimeAids, EachBeatOfSlowMotionIsChargedOnceHoweverManyFramesFallInIt) {
    StartQuietRound();
    Game& g = game();
    // More than the ten beats below can cost, so slow motion does not end for lack of coins.
    g.m_coins = 50;
    host->Press("OnPlayingSlowMotionPressed");
    int beatsBegun = 0;
    int step = TrackStep();
    for (int frame = 0; frame < 600; ++frame) {
        host->Frame();
        const int now = TrackStep();
        // The step must have changed as well: a beat's first step lasts 15 frames, and without
        // that test each beat would count 15 times.
        if (now != step && now % 4 == 0) ++beatsBegun;
        step = now;
    }
    EXPECT_EQ(beatsBegun, 10);
    EXPECT_EQ(g.m_coins, 50 - beatsBegun);
    host->Press("OnPlayingSlowMotionPressed");
    EXPECT_FALSE(g.m_slowMotion);
    // Two seconds at full speed are four beats, enough for a wrong charge to show.
    host->Frames(120);
    EXPECT_EQ(g.m_coins, 50 - beatsBegun) << "off again, nothing is charged";
}

TEST_F(TimeAids, ARoundPausedInTheBackgroundResumesThreeSecondsAfterThePlayerAsks) {
    StartQuietRound();
    Game& g = game();
    ScriptedSource& expand = audio.Source("soundPlayerExpand");
    // The fields are set directly, which puts the sound in mid-play without counting as a play.
    expand.playing = true;
    expand.time = 0.2f;
    const int accepts = audio.Source("soundUIAccept").plays;

    host->AppPause(true);
    EXPECT_TRUE(g.m_applicationPaused);
    EXPECT_TRUE(g.playingPaused->ActiveSelf());
    EXPECT_EQ(PausedText(), "\u2590\u2590 ");
    EXPECT_FALSE(Music().playing);
    EXPECT_FALSE(expand.playing);
    EXPECT_EQ(audio.Source("soundUIAccept").plays, accepts + 1);

    const float timer = g.m_timer;
    const unsigned uploads = host->scene().meshHolder.mesh.uploadCount;
    for (int frame = 0; frame < 120; ++frame) {
        host->Frame();
        // The sign changes every third of a second of real time: at 10.5 s the product is 31.5,
        // cut to 31, which is odd, so it is hidden. Real time is used because the game's own timer
        // stands still.
        const bool even = static_cast<int>(host->RealTime() * 3.0) % 2 == 0;
        ASSERT_EQ(g.playingPausedText->ActiveSelf(), even) << "the sign blinks, at " << host->RealTime();
    }
    EXPECT_EQ(g.m_timer, timer);
    EXPECT_EQ(host->scene().meshHolder.mesh.uploadCount, uploads) << "the last mesh stays on screen";

    host->AppPause(false);
    host->Run(1.0f);
    EXPECT_TRUE(g.m_applicationPaused) << "back in the foreground the round waits for the player";

    host->Press("OnPlayingPausedPressed");
    const double asked = host->RealTime();
    host->Frame();
    EXPECT_EQ(PausedText(), "3");
    EXPECT_EQ(g.playingPausedTextText->text->fontSize, 90);
    host->Press("OnPlayingPausedPressed");  // a second press does not restart the countdown
    // Had the second press restarted the countdown, a frame less than one second would have passed
    // here and the sign would still read 3.
    host->RunUntil([&] { return host->RealTime() - asked >= 1.0; });
    EXPECT_EQ(PausedText(), "2");
    host->RunUntil([&] { return host->RealTime() - asked >= 2.0; });
    EXPECT_EQ(PausedText(), "1");
    EXPECT_TRUE(g.playingPausedText->ActiveSelf());
    host->RunUntil([&] { return !g.m_applicationPaused; });
    // The end is noticed in a frame, so it may come up to one frame late.
    EXPECT_NEAR(host->RealTime() - asked, 3.0, kDelta + 1e-6);
    EXPECT_FALSE(g.playingPaused->ActiveSelf());
    EXPECT_EQ(host->world().time.TimeScale(), 1.0f);
    EXPECT_TRUE(Music().playing);
    EXPECT_TRUE(expand.playing) << "the expansion sound goes on where it stopped";
    // One accept sound for the pause and a single further one for everything since, though the
    // handler was pressed twice.
    EXPECT_EQ(audio.Source("soundUIAccept").plays, accepts + 2);
    host->Frame();
    EXPECT_NEAR(g.m_timer - timer, kDelta, 0.01f) << "the round goes on";
}

TEST_F(TimeAids, LeavingTheForegroundDuringTheCountdownCancelsIt) {
    StartQuietRound();
    Game& g = game();
    host->Press("OnPlayingPausedPressed");
    EXPECT_TRUE(g.m_applicationPaused);
    // The first press paused the round; this one, on a paused round, starts the countdown.
    host->Press("OnPlayingPausedPressed");
    host->Run(2.0f);
    EXPECT_EQ(PausedText(), "1");
    host->AppPause(true);
    // A value of -1 means that no countdown is running.
    EXPECT_EQ(g.m_pausedCountdownTime, -1.0f);
    // Longer than a whole countdown, so one that had survived would have ended the pause by now.
    host->Run(4.0f);
    EXPECT_TRUE(g.m_applicationPaused);
    EXPECT_EQ(PausedText(), "\u2590\u2590 ");
}

TEST_F(TimeAids, TheBackKeyPausesARound) {
    StartQuietRound();
    host->KeyDown(Key::Escape);
    host->Frame();
    host->KeyUp(Key::Escape);
    EXPECT_TRUE(game().m_applicationPaused);
    EXPECT_TRUE(game().playingPaused->ActiveSelf());
}

TEST_F(TimeAids, TheSlowMotionButtonBelongsToTheRound) {
    BootWithAudio();
    // With coins in the wallet, the refusal can only come from the game's state. Unlike a refusal
    // for lack of coins, it records no event.
    game().m_coins = 10;
    host->Press("OnPlayingSlowMotionPressed");
    EXPECT_FALSE(game().m_slowMotion);
    EXPECT_EQ(LastEvent("playingSlowMotion"), nullptr);
}

TEST_F(TimeAids, OnAMenuThePauseFreezesEverythingWithoutAnOverlay) {
    BootWithAudio();
    Game& g = game();
    host->Frames(10);
    host->AppPause(true);
    const float stateTimer = g.m_stateTimer;
    const float timer = g.m_timer;
    host->Run(2.0f);
    EXPECT_EQ(g.m_stateTimer, stateTimer);
    EXPECT_EQ(g.m_timer, timer);
    EXPECT_FALSE(g.playingPaused->IsShown());
    EXPECT_EQ(host->world().time.TimeScale(), 0.0f);
    // On a menu the return to the foreground is enough to resume, with no press and no countdown.
    host->AppPause(false);
    host->Frame();
    EXPECT_GT(g.m_stateTimer, stateTimer);
    EXPECT_EQ(g.m_gameState, GameState::StageSelect);
}

}  // namespace
}  // namespace zorblent

namespace zorblent {
namespace {

// A start press that reaches the game while the app is in the background must not leave a round
// frozen with nothing to resume it.
TEST(PauseCarriedIntoARound, ComingBackEndsAMenuFreeze) {
    HeadlessHost host;
    std::string error;
    ASSERT_TRUE(host.Start(&error)) << error;
    Game& g = host.game();
    g.m_bestTime[0] = 5.0f;
    g.m_gameOverTipCounter = 7;
    ASSERT_TRUE(host.RunUntil([&] { return g.m_gameState == GameState::Welcome; }, 600));
    host.Run(0.3f);
    host.Press("OnWelcomeStartPromptPressed");
    // The order matters: the pause begins on a menu, and only then does the start press turn it
    // into a round.
    host.AppPause(true);
    host.Press("OnStageSelectStartPromptPressed");
    ASSERT_EQ(g.m_gameState, GameState::Playing);
    host.AppPause(false);
    // A pause begun during a round would wait for the player here. This one began on a menu, so
    // returning must end it.
    EXPECT_FALSE(g.m_applicationPaused);
    const float timer = g.m_timer;
    host.Frames(10);
    EXPECT_GT(g.m_timer, timer);
}

}  // namespace
}  // namespace zorblent
