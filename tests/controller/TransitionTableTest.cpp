/*
 * Checks the buttons' state changes from one table, then what the screens rest on: erasing and
 * loading progress, the scheme lists, stage locks, the layout of stage select's bottom row and the
 * text of a time. The game works on its own copies of the saved values, so tests about saved
 * progress fill the preferences store first and then call LoadData. Where a test writes the game's
 * fields instead, it calls RefreshStageSelectContents to bring the screen in line with them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progress/PreferenceKeys.h"
#include "tests/controller/ControllerFixture.h"

namespace zorblent {
namespace {

// Each row: put the game in a state (old enough for every guard), press one handler, expect a state.
TEST_F(ControllerTest, ButtonTransitions) {
    ReachStageSelect();
    Game& g = game();
    g.m_bestTime[0] = 30.0f;
    g.m_totalPlayerPolygonCount = 1;
    struct Row {
        GameState from;
        const char* handler;
        GameState to;
    };
    // English is the language in use, so choosing it only returns to Welcome. German is a change
    // and goes by way of the splash screen, which waits while a language loads.
    const Row rows[] = {
        {GameState::Welcome, "OnWelcomeStartPromptPressed", GameState::StageSelect},
        {GameState::Welcome, "OnWelcomeCreditsPressed", GameState::Credits},
        {GameState::Welcome, "OnWelcomeLocalePressed", GameState::Language},
        {GameState::Language, "OnBackButton", GameState::Welcome},
        {GameState::Language, "OnLanguageEnglishPressed", GameState::Welcome},
        {GameState::Language, "OnLanguageGermanPressed", GameState::SplashScreen},
        {GameState::StageSelect, "OnBackButton", GameState::Welcome},
        {GameState::Credits, "OnBackButton", GameState::Welcome},
        {GameState::Credits, "OnCreditsReset", GameState::ResetConfirm},
        {GameState::ResetConfirm, "OnResetCancel", GameState::Credits},
        {GameState::ResetConfirm, "OnResetConfirm", GameState::Welcome},
        {GameState::Tip, "OnTipStartPressed", GameState::Playing},
        {GameState::GameOver, "OnGameOverRetryPromptPressed", GameState::Tip},
        {GameState::GameOver, "OnGameOverNextPromptPressed", GameState::StageSelect},
        {GameState::GameOver, "OnGameOverStageSelectPromptPressed", GameState::StageSelect},
        {GameState::GameOver, "OnGameOverFreeGiftPressed", GameState::PreCoinReward},
        {GameState::PreCoinReward, "OnPreCoinRewardPressed", GameState::CoinReward},
        {GameState::CoinReward, "OnContinuePressed", GameState::GameOver},
        {GameState::Congratulations, "OnContinuePressed", GameState::Credits},
        {GameState::ReviewPrompt, "OnReviewNo", GameState::StageSelect},
        // Handlers pressed on a screen they do not belong to do nothing.
        {GameState::Credits, "OnWelcomeStartPromptPressed", GameState::Credits},
        {GameState::Welcome, "OnBackButton", GameState::Welcome},
        {GameState::StageSelect, "OnContinuePressed", GameState::StageSelect},
        {GameState::Playing, "OnTipStartPressed", GameState::Playing},
    };
    for (const Row& row : rows) {
        // The rows share one game, so what a row may change is set back here: the language, the
        // attempts a round adds to, the counter a tip moves. The reset row also erases the best
        // time of 30 s, so for the retry row after it the single attempt is what leads to a tip
        // instead of the tutorial.
        g.m_language = PlatformLanguage::English;
        g.m_attempts[0] = 1;
        g.m_gameOverTipCounter = 0;
        g.SetGameState(row.from);
        // Set after the state change, because the timer measures the age of the new state.
        g.m_stateTimer = 0.6f;
        // Press answers true even when the handler ignores the press, as the last rows show, so
        // this does not tell whether anything happened; the state below does.
        ASSERT_TRUE(host.Press(row.handler)) << row.handler;
        EXPECT_EQ(g.m_gameState, row.to) << GameStateName(row.from) << " + " << row.handler;
    }
}

TEST_F(ControllerTest, ResetErasesProgressButKeepsLanguageAndReviewAnswer) {
    ReachWelcome();
    PreferencesStore& store = host.world().preferences;
    store.SetInt(keys::kCoins, 500);
    store.SetFloat(IndexedKey(keys::kBestTime, 0), 61.0f);
    store.SetInt(IndexedKey(keys::kColor, 5), 1);
    store.SetInt(keys::kReviewStatus, 3);
    store.SetInt(keys::kLanguage, 15);
    Game& g = game();
    g.LoadData();
    // Only scheme 5 was stored as owned; scheme 0 is owned without a stored key and comes last.
    ASSERT_EQ(g.m_listColorsOwned, (std::vector<int>{5, 0}));
    g.SetGameState(GameState::Credits);
    host.Press("OnCreditsReset");
    host.Press("OnResetConfirm");
    EXPECT_EQ(g.m_gameState, GameState::Welcome);
    EXPECT_EQ(g.m_coins, 0);
    EXPECT_FLOAT_EQ(g.m_bestTime[0], 0.0f);
    EXPECT_EQ(g.m_listColorsOwned, std::vector<int>{0});
    EXPECT_TRUE(g.NeedsTutorial(Difficulty::Easy));
    // Reset cannot simply empty the store: these two values have to outlive it, while the coins'
    // key is removed and not just written as 0.
    EXPECT_EQ(store.GetInt(keys::kReviewStatus), 3);
    EXPECT_EQ(store.GetInt(keys::kLanguage), 15);
    EXPECT_FALSE(store.HasKey(keys::kCoins));
}

TEST_F(ControllerTest, LoadingBuildsTheSchemeListsWithSchemeZeroLast) {
    PreferencesStore& store = host.world().preferences;
    store.SetInt(IndexedKey(keys::kColor, 5), 1);
    store.SetInt(IndexedKey(keys::kColor, 2), 1);
    store.SetInt(IndexedKey(keys::kColorDisabled, 0), 1);
    Game& g = game();
    g.LoadData();
    // The owned list runs upwards whatever order the keys were stored in, 2 before 5 here, with 0
    // added at the end. Disabling scheme 0 takes it off the enabled list only; it stays owned.
    EXPECT_EQ(g.m_listColorsOwned, (std::vector<int>{2, 5, 0}));
    EXPECT_EQ(g.m_listColorsOwnedAndEnabled, (std::vector<int>{2, 5}));
    EXPECT_EQ(g.m_colorsOwned[0], 1);
}

TEST_F(ControllerTest, StageSelectLocksByThePreviousBestTime) {
    ReachStageSelect();
    Game& g = game();
    struct Case {
        float previousBest;
        bool unlocked;
    };
    // The text asks for 60 seconds, yet the limit lies just under it: 59.99 opens the stage and
    // 59.98 does not.
    for (const Case c : {Case{59.99f, true}, Case{59.98f, false}}) {
        g.m_bestTime[0] = c.previousBest;
        g.SetDifficulty(Difficulty::Medium);
        g.RefreshStageSelectContents();
        EXPECT_EQ(host.Shown("stageSelectStartPrompt"), c.unlocked) << c.previousBest;
        EXPECT_EQ(host.Shown("stageSelectLocked"), !c.unlocked) << c.previousBest;
    }
    // The loop ends on its locked case with Medium selected, so the text names the stage before
    // it, 8-BIT.
    EXPECT_EQ(g.stageSelectLockedText->text->text,
              "<color=\"#ff8080\">(LOCKED)</color>   REACH 60 SECONDS IN 8-BIT TO UNLOCK");
    host.Press("OnStageSelectLeftPressed");
    EXPECT_EQ(g.m_difficulty, Difficulty::Easy);
    host.Press("OnStageSelectLeftPressed");
    EXPECT_EQ(g.m_difficulty, Difficulty::Ludicrous) << "left wraps from the first stage to the last";
    host.Press("OnStageSelectRightPressed");
    EXPECT_EQ(g.m_difficulty, Difficulty::Easy);
}

// Before a stage has a best time to share, and while a sign-in is under way, the stage select's
// bottom row has gaps: the buttons it shows stand centred, a slot apart. The welcome screen, which
// shares the service button, finds it back in its slot.
TEST_F(ControllerTest, TheStageSelectCentresTheButtonsItsBottomRowShows) {
    ReachWelcome();
    const auto x = [&](const char* name) { return host.Find(name)->rect.anchoredPosition.x; };
    // Both distances are read before stage select is first entered, since its centring moves these
    // buttons and would spoil them as a reference.
    const float serviceSlot = x("welcomeSignInAndroid");
    const float slot = x("stageSelectShareAndroid") - x("stageSelectColors");
    ASSERT_GT(slot, 0.0f);
    // Ages the welcome screen past the 0.2 s in which its start prompt ignores presses.
    host.Run(0.25f);
    host.Press("OnWelcomeStartPromptPressed");
    ASSERT_EQ(game().m_gameState, GameState::StageSelect);
    struct Case {
        const char* what;
        float best;
        bool signedIn;
        std::vector<std::string> shown;  // left to right
    };
    // The sign-in and leaderboard buttons share one slot, and while a sign-in is under way neither
    // is shown, so at most three of the four appear together.
    const char* const row[] = {"welcomeSignInAndroid", "stageSelectLeaderboardAndroid", "stageSelectColors",
                               "stageSelectShareAndroid"};
    for (const Case& c : {Case{"signing in, nothing to share", 0.0f, false, {"stageSelectColors"}},
                          Case{"signing in", 12.0f, false, {"stageSelectColors", "stageSelectShareAndroid"}},
                          Case{"a first visit", 0.0f, true, {"stageSelectLeaderboardAndroid", "stageSelectColors"}},
                          Case{"a stage with a best",
                               12.0f,
                               true,
                               {"stageSelectLeaderboardAndroid", "stageSelectColors", "stageSelectShareAndroid"}}}) {
        SCOPED_TRACE(c.what);
        // The sign-in is answered once, at the third case, and nothing here takes it back, so the
        // cases still waiting for it have to come first.
        if (c.signedIn && game().m_signedInStatus != SignedInStatus::SignedIn) {
            ASSERT_TRUE(host.AnswerSignIn(true));
        }
        game().m_bestTime[0] = c.best;
        game().RefreshStageSelectContents();
        host.Run(0.05f);
        std::vector<std::string> shown;
        for (const char* name : row)
            if (host.Shown(name)) shown.push_back(name);
        ASSERT_EQ(shown, c.shown);
        // The row is centred on x = 0: one button stands at 0, two at minus and plus half a slot,
        // three at minus one slot, 0 and one slot. The check above has made sure that shown is not
        // empty, as size() - 1 is unsigned and would wrap.
        const float first = -slot * static_cast<float>(shown.size() - 1) / 2.0f;
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_FLOAT_EQ(x(shown[i].c_str()), first + slot * static_cast<float>(i)) << shown[i];
    }
    // Without a best time the row is left with two buttons, so the leaderboard stands half a slot
    // left of the middle when the screen is left. Going back to Welcome has to undo that.
    game().m_bestTime[0] = 0.0f;
    game().RefreshStageSelectContents();
    host.Run(0.05f);
    host.Press("OnBackButton");
    ASSERT_EQ(game().m_gameState, GameState::Welcome);
    host.Run(0.05f);
    EXPECT_FLOAT_EQ(x("welcomeSignInAndroid"), serviceSlot);
    EXPECT_FLOAT_EQ(x("stageSelectLeaderboardAndroid"), serviceSlot);
}

TEST_F(ControllerTest, TimesAreCutToTenths) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding to the nearest tenth would give 60.0 for the first case and 125.1 for the third.
    for (const Case c : {Case{59.99f, "59.9"}, Case{0.0f, "0.0"}, Case{125.06f, "125.0"}, Case{3.0f, "3.0"}})
        EXPECT_EQ(game().GetTimeString(c.seconds), c.text);
}

}  // namespace
}  // namespace zorblent
