/*
 * Drives the game through the fixture's host, by frames, keys and handlers pressed by name, and
 * checks which state it reaches and what is then shown, saved or reported. Tests that start beyond
 * the splash call ReachWelcome or ReachStageSelect, then often write the game's fields directly,
 * so the press or state change being checked is all that is left to run. m_stateTimer, the age of
 * the current state in seconds, decides whether some presses count, so tests set it by hand or run
 * frames to pass such a guard.
 */
#include <gtest/gtest.h>

#include "game/progress/PreferenceKeys.h"
#include "tests/controller/ControllerFixture.h"

namespace zorblent {
namespace {

TEST_F(ControllerTest, SplashWaitsForTheLanguageThenFadesToWelcome) {
    EXPECT_EQ(game().m_gameState, GameState::SplashScreen);
    EXPECT_TRUE(host.Shown("splashScreen"));
    // The load takes three ends of frame; the splash clock stands still until it is done.
    host.Frames(3);
    EXPECT_TRUE(game().m_languageLoaded);
    EXPECT_FLOAT_EQ(game().m_stateTimer, 0.0f);
    host.Run(1.25f);
    EXPECT_NEAR(game().splashScreenImage->image->color.a, 0.5f, 0.05f);
    // The two runs add up to 1.99 s, so the last frame carries the clock over 2 s and no welcome
    // frame has run yet. That is why the title is still hidden below and takes one more Frame.
    host.Run(0.74f);  // to the frame that reaches 2 s
    EXPECT_EQ(game().m_gameState, GameState::Welcome);
    EXPECT_FALSE(host.Shown("splashScreen"));
    EXPECT_TRUE(host.Shown("welcomeStartPrompt"));
    EXPECT_FALSE(host.Shown("welcomeTitleText"));
    host.Frame();
    EXPECT_TRUE(host.Shown("welcomeTitleText")) << "the title pops in on the first welcome frame";
}

TEST_F(ControllerTest, WelcomeStartIgnoresPressesInTheFirstFifthOfASecond) {
    ReachWelcome();
    game().m_stateTimer = 0.19f;
    host.Press("OnWelcomeStartPromptPressed");
    EXPECT_EQ(game().m_gameState, GameState::Welcome);
    // The limit itself is accepted here, whereas the back button still refuses a press at exactly
    // its own limit of 0.1 s.
    game().m_stateTimer = 0.2f;
    host.Press("OnWelcomeStartPromptPressed");
    EXPECT_EQ(game().m_gameState, GameState::StageSelect);
    EXPECT_TRUE(host.Shown("stageSelectStartPrompt"));
    EXPECT_TRUE(host.Shown("stageSelectTitle"));
    EXPECT_FALSE(host.Shown("welcomeStartPrompt"));
}

TEST_F(ControllerTest, InvalidStateGoesToWelcomeAndRunsTheFullChange) {
    ReachStageSelect();
    // Invalid is never kept as the state. The redirect must still hide what the old screen showed
    // and show what the new one needs, or stage select's buttons would stay over the welcome
    // screen.
    game().SetGameState(GameState::Invalid);
    EXPECT_EQ(game().m_gameState, GameState::Welcome);
    EXPECT_FALSE(host.Shown("stageSelectLeft"));
    EXPECT_TRUE(host.Shown("welcomeCredits"));
}

TEST_F(ControllerTest, EscapeActsPerScreen) {
    ReachStageSelect();
    host.Run(0.2f);
    // The key is held while a frame runs, because the game acts on it in the frame, and released
    // afterwards so that the next KeyDown is a new press.
    host.KeyDown(Key::Escape);
    host.Frame();
    host.KeyUp(Key::Escape);
    EXPECT_EQ(game().m_gameState, GameState::Welcome);

    // Pressed straight after arriving on Welcome: unlike the start prompt, the credits button has
    // no wait.
    host.Press("OnWelcomeCreditsPressed");
    EXPECT_EQ(game().m_gameState, GameState::Credits);
    host.Run(0.2f);
    host.KeyDown(Key::Escape);
    host.Frame();
    host.KeyUp(Key::Escape);
    EXPECT_EQ(game().m_gameState, GameState::Welcome);

    host.Frame();
    host.KeyDown(Key::Escape);
    host.Frame();
    EXPECT_TRUE(host.world().app.quitRequested);
}

TEST_F(ControllerTest, BackButtonNeedsATenthOfASecond) {
    ReachWelcome();
    host.Press("OnWelcomeLocalePressed");
    ASSERT_EQ(game().m_gameState, GameState::Language);
    game().m_stateTimer = 0.1f;
    host.Press("OnBackButton");
    EXPECT_EQ(game().m_gameState, GameState::Language);
    game().m_stateTimer = 0.11f;
    host.Press("OnBackButton");
    EXPECT_EQ(game().m_gameState, GameState::Welcome);
}

TEST_F(ControllerTest, RoundStartChoosesTutorialTipOrRound) {
    ReachStageSelect();
    Game& g = game();
    host.Run(0.3f);
    host.Press("OnStageSelectStartPromptPressed");
    EXPECT_EQ(g.m_gameState, GameState::Tutorial) << "a first round on the first stage is taught";

    struct Case {
        float bestTime;
        int attempts;
        int tipsShown;
        GameState expected;
    };
    // A best time rules out the tutorial. With no attempt yet the round starts at once; from the
    // first attempt on a tip comes before it while fewer than seven were shown, so a count of 6
    // still gives the seventh tip and 7 gives none.
    const Case cases[] = {
        {10.0f, 0, 0, GameState::Playing},
        {10.0f, 1, 0, GameState::Tip},
        {10.0f, 3, 6, GameState::Tip},
        {10.0f, 3, 7, GameState::Playing},
    };
    for (const Case& c : cases) {
        g.SetGameState(GameState::StageSelect);
        // Written again for each row, since entering a round adds an attempt and showing a tip
        // moves the counter.
        g.m_bestTime[0] = c.bestTime;
        g.m_attempts[0] = c.attempts;
        g.m_gameOverTipCounter = c.tipsShown;
        host.Press("OnStageSelectStartPromptPressed");
        EXPECT_EQ(g.m_gameState, c.expected) << c.attempts << " attempts, " << c.tipsShown << " tips";
    }
}

TEST_F(ControllerTest, TipIsShownOncePerRoundUntilAllSevenAreSeen) {
    ReachStageSelect();
    Game& g = game();
    g.m_bestTime[0] = 5.0f;
    g.m_attempts[0] = 1;
    // The counter is both the number of tips shown and the index of the next one. At 1 the text is
    // m_gameOverTips[1], and the counter is 2, in memory and in the preferences, as soon as the
    // tip appears, before the round starts.
    g.m_gameOverTipCounter = 1;
    host.Press("OnStageSelectStartPromptPressed");
    ASSERT_EQ(g.m_gameState, GameState::Tip);
    EXPECT_EQ(g.tipPromptText->text->text, g.m_gameOverTips[1]);
    EXPECT_TRUE(host.Shown("tipPromptSlowMotion"));
    EXPECT_FALSE(host.Shown("tipPromptCoin"));
    EXPECT_EQ(g.m_gameOverTipCounter, 2);
    EXPECT_EQ(host.world().preferences.GetInt(keys::kTipCounter), 2);

    // The frame below adds its own step to the timer, so 0.45 leaves it a little room under the
    // half second.
    game().m_stateTimer = 0.45f;
    host.KeyDown(Key::Space);
    host.Frame();
    host.KeyUp(Key::Space);
    EXPECT_EQ(g.m_gameState, GameState::Tip) << "Space in the first half second does nothing";
    host.Run(0.1f);
    host.KeyDown(Key::Space);
    host.Frame();
    EXPECT_EQ(g.m_gameState, GameState::Playing);
}

TEST_F(ControllerTest, EnteringARoundCountsAndSavesTheAttempt) {
    ReachStageSelect();
    Game& g = game();
    // 70 s on the first stage is enough to open the second, and a tip count of 7 means no tip can
    // come between the press and the round.
    g.m_bestTime[0] = 70.0f;
    g.m_gameOverTipCounter = 7;
    g.SetDifficulty(Difficulty::Medium);
    g.SetGameState(GameState::StageSelect);
    host.Press("OnStageSelectStartPromptPressed");
    ASSERT_EQ(g.m_gameState, GameState::Playing);
    // Attempts are indexed by stage, Medium being 1. The count is saved when the round begins, so
    // a round cut short still counts.
    EXPECT_EQ(g.m_attempts[1], 1);
    EXPECT_EQ(host.world().preferences.GetInt(IndexedKey(keys::kAttempts, 1)), 1);
    EXPECT_TRUE(host.Shown("playingSlowMotionButton"));
    EXPECT_TRUE(host.Shown("coinWallet"));
    EXPECT_FALSE(host.Shown("tutorialLeft"));
    EXPECT_FALSE(host.Shown("playingBest")) << "no best time on this stage yet";
    EXPECT_EQ(g.playingNewUnlockText->text->text, "32-BIT");
    const auto& events = host.world().analytics.events;
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "stageStart");
    EXPECT_EQ(events.back().params.front().second, "Medium");
}

TEST_F(ControllerTest, GameOverSummarisesTheRound) {
    ReachStageSelect();
    Game& g = game();
    struct Case {
        float lastTime;
        float bestTime;
        bool record;
    };
    for (const Case& c : {Case{42.37f, 42.37f, true}, Case{12.0f, 42.37f, false}}) {
        g.m_lastTime = c.lastTime;
        g.m_bestTime[0] = c.bestTime;
        g.m_attempts[0] = 4;
        g.m_totalPlayerPolygonDelta = 0.99f + 0.5f;
        g.m_totalPlayerPolygonCount = 10;
        // On the second pass the game is already in GameOver, so setting the same state again must
        // redo the summary: the record label has to give way to the best time.
        g.SetGameState(GameState::GameOver);
        EXPECT_EQ(host.Shown("gameOverNewRecord"), c.record);
        EXPECT_EQ(host.Shown("gameOverBest"), !c.record);
        EXPECT_TRUE(host.Shown("gameOverRetryPrompt"));
        EXPECT_FALSE(host.Shown("gameOverNextPrompt"));
        EXPECT_EQ(g.gameOverBestValue->text->text, "42.3");
        EXPECT_EQ(g.gameOverAttemptsValue->text->text, "4");
        // Mean mismatch 0.149 of 0.99 allowed: 84.9 % accurate, shown truncated.
        EXPECT_EQ(g.gameOverAccuracyValue->text->text, "84%");
        EXPECT_EQ(host.world().analytics.events.back().name, "stageEnd");
    }
}

TEST_F(ControllerTest, FreeGiftCreditsCoinsAndReturnsToTheSummaryWithoutAnotherAttempt) {
    ReachStageSelect();
    Game& g = game();
    g.m_lastTime = 3.0f;
    g.m_totalPlayerPolygonCount = 1;
    g.m_totalPlayerPolygonDelta = 0.99f;
    g.m_attempts[0] = 2;
    g.SetGameState(GameState::GameOver);
    host.Press("OnGameOverFreeGiftPressed");
    ASSERT_EQ(g.m_gameState, GameState::PreCoinReward);
    EXPECT_TRUE(g.m_watchedVideo);
    // The amount varies within a range, so only its bounds and evenness are fixed. The balance
    // starts at zero, which is why it can stand for the gift itself in the checks below.
    EXPECT_GE(g.m_coins, 40);
    EXPECT_LE(g.m_coins, 158);
    EXPECT_EQ(g.m_coins % 2, 0);
    EXPECT_EQ(host.world().preferences.GetInt(keys::kCoinsTotalReward), g.m_coins);
    EXPECT_EQ(g.coinRewardText->text->text, "+" + std::to_string(g.m_coins));
    host.Press("OnPreCoinRewardPressed");
    EXPECT_EQ(g.m_gameState, GameState::CoinReward);
    // The flash is kept as the moment it began on the frame clock, not as a time left to run.
    EXPECT_FLOAT_EQ(g.m_flashTimer, host.world().time.FrameClock());
    host.Press("OnContinuePressed");
    EXPECT_EQ(g.m_gameState, GameState::GameOver);
    EXPECT_EQ(g.m_attempts[0], 2);
    EXPECT_EQ(host.world().analytics.events.back().name, "stageEnd");
}

TEST_F(ControllerTest, ReviewPromptAtMostOncePerRunAndOnlyForSkilledPlayers) {
    ReachStageSelect();
    Game& g = game();
    // Leaves the summary by its stage select button; the state returned tells whether the review
    // prompt stepped in between.
    const auto leaveGameOver = [&] {
        g.SetGameState(GameState::GameOver);
        host.Press("OnGameOverStageSelectPromptPressed");
        return g.m_gameState;
    };
    EXPECT_EQ(leaveGameOver(), GameState::StageSelect);
    g.m_bestTime[1] = 61.0f;
    g.m_reviewStatus = ReviewStatus::UndecidedLater;
    EXPECT_EQ(leaveGameOver(), GameState::StageSelect) << "said later: asked again only after 32-BIT";
    g.m_bestTime[2] = 61.0f;
    EXPECT_EQ(leaveGameOver(), GameState::ReviewPrompt);
    // The times and the review status are as they were one call earlier, so only the prompt
    // already shown can hold this one back.
    EXPECT_EQ(leaveGameOver(), GameState::StageSelect) << "once per run";
}

TEST_F(ControllerTest, NextStageOnTheLastStageStaysThere) {
    ReachStageSelect();
    Game& g = game();
    // The last stage has none after it, and next must not wrap round to the first as the stage
    // select's arrows do.
    g.SetDifficulty(Difficulty::Ludicrous);
    g.SetGameState(GameState::GameOver);
    g.m_stateTimer = 0.3f;
    host.Press("OnGameOverNextPromptPressed");
    EXPECT_EQ(g.m_gameState, GameState::StageSelect);
    EXPECT_EQ(g.m_difficulty, Difficulty::Ludicrous);
}

}  // namespace
}  // namespace zorblent
