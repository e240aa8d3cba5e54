// Sharing a screenshot with its boast, the review prompt, and the credits' links.
#include "tests/services/ServicesFixture.h"

namespace zorblent {
namespace {

// Starts every test on the stage select with a saved best of 63.47 on stage 0 and 8.0 on stage 1,
// both long enough to boast of. The small accessors read the records of the current host, so they
// start from nothing whenever SetUp builds a new one.
class Sharing : public ServicesTest {
protected:
    void SetUp() override {
        // Start saves keys containing "Time" as floats and the others as ints. The best of 63.47
        // tells cutting from rounding: the messages below expect 63.4, while rounding would give
        // 63.5.
        Start({{"BestTime0", 63.47f}, {"Attempts0", 5}, {"BestTime1", 8.0f}, {"TipCounter", 99}, {"SignedOut", 1}});
        ReachStageSelect();
    }
    // A round of `time` seconds on the current stage has just ended.
    void AfterRound(float time) {
        // Stands in for a played round by writing its results straight into the game. The best has
        // to be raised before GameOver is entered, because the boast depends on whether the last
        // time is below it: 70.09 replaces 63.47, whereas 12.39 leaves it and so brings in the "My
        // best is" sentence.
        Game& g = game();
        g.m_lastTime = time;
        auto& best = g.m_bestTime[static_cast<std::size_t>(g.m_difficulty)];
        if (time > best) best = time;
        Enter(GameState::GameOver);
    }
    // Needs at least one recorded share, as back() on an empty container is undefined; the tests
    // assert Shares() first.
    const RecordingShareSheet::Shared& LastShare() { return host->world().shareSheet.shares.back(); }
    std::size_t Shares() { return host->world().shareSheet.shares.size(); }
    std::size_t Captures() { return host->world().app.captures.size(); }
};

TEST_F(Sharing, TheMessagesBoastOfTheBestAndOfTheLastRoundBelowIt) {
    struct Case {
        const char* what;
        bool fromStageSelect;
        float lastTime;
        const char* message;
    };
    // Times are cut to one decimal, not rounded: 70.09 reads 70.0 and 12.39 reads 12.3. The
    // lastTime of the first row is not used, since no round is simulated for it.
    const Case cases[] = {
        {"stage select", true, 0.0f, "63.4s on #zorblent 8-BIT."},
        {"a new best", false, 70.09f, "70.0s on #zorblent 8-BIT."},
        {"below the best", false, 12.39f, "12.3s on #zorblent 8-BIT. My best is 63.4s."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Builds a new host for each row. Without it the shares of earlier rows would still be
        // counted, and the check for exactly one share would fail from the second row on.
        SetUp();
        if (!c.fromStageSelect) AfterRound(c.lastTime);
        host->Press(c.fromStageSelect ? "OnStageSelectSharePressed" : "OnGameOverSharePressed");
        // The press only begins the share; the picture is taken and handed over while frames run.
        host->Frames(2);
        ASSERT_EQ(Shares(), 1u);
        // The link travels at the end of the text, after a line break, and the separate link field
        // stays empty. The subject is the message alone.
        EXPECT_EQ(LastShare().text, std::string(c.message) + "\n" + settings().shareLink);
        EXPECT_EQ(LastShare().subject, c.message);
        EXPECT_EQ(LastShare().link, "");
        EXPECT_EQ(LastShare().imagePath, host->world().app.dataPath + "/Zorblent.png");
    }
}

TEST_F(Sharing, FromStageSelectTheMessageIsForTheStageShown) {
    // Moves from stage 0 to stage 1, whose saved best is 8.0. The message must follow the stage on
    // show and keep the zero decimal, "8.0s".
    host->Press("OnStageSelectRightPressed");
    host->Press("OnStageSelectSharePressed");
    host->Frames(2);
    ASSERT_EQ(Shares(), 1u);
    EXPECT_EQ(LastShare().subject, "8.0s on #zorblent 16-BIT.");
}

// The frame after the press is drawn without the buttons and with the title; it is the one
// captured, and by the end of that same frame the picture is shared and the screen entered anew.
TEST_F(Sharing, TheCapturedFrameShowsTheTitleAndNoButtonsThenTheScreenComesBack) {
    AfterRound(12.39f);
    host->Frame();
    ASSERT_TRUE(host->Shown("gameOverRetryPrompt"));
    // Remembered because entering the game over already sent this event. Entering the screen anew
    // sends it again, so the test expects exactly one more at the end.
    const int stageEnds = Count("stageEnd");
    host->Press("OnGameOverSharePressed");
    EXPECT_TRUE(game().m_screenshotProcessing);
    // The checks in the hook run only if a capture takes place; this flag keeps the test from
    // passing when none does.
    bool captured = false;
    host->world().app.onCapture = [&] {
        captured = true;
        for (const char* hidden : {"gameOverRetryPrompt", "gameOverShareAndroid", "gameOverStageSelect", "coinWallet",
                                   "gameOverFreeGiftPrompt", "gameOverColors", "gameOverTitle", "welcomeSignInAndroid"})
            EXPECT_FALSE(host->Shown(hidden)) << hidden;
        EXPECT_TRUE(host->Shown("shareTitle"));
        EXPECT_TRUE(game().m_screenshotProcessing);
        // An ASSERT because the next lines index captures[0]. Its failure returns from the lambda
        // only, and the test body goes on after the frame.
        ASSERT_EQ(Captures(), 1u);
        EXPECT_EQ(host->world().app.captures[0].width, 1080);
        EXPECT_EQ(host->world().app.captures[0].height, 1920);
        EXPECT_EQ(Shares(), 0u) << "the picture is written once the frame is drawn";
    };
    host->Frame();  // the frame drawn for the picture; the answer arrives at its end
    ASSERT_TRUE(captured);
    EXPECT_FALSE(game().m_screenshotProcessing);
    EXPECT_FALSE(host->Shown("shareTitle"));
    EXPECT_TRUE(host->Shown("gameOverRetryPrompt"));
    EXPECT_TRUE(host->Shown("gameOverTitle"));
    EXPECT_EQ(Count("stageEnd"), stageEnds + 1);
    EXPECT_EQ(Shares(), 1u);
    EXPECT_EQ(game().m_stateTimer, 0.0f) << "the screen is entered after the frame's step, not in the next";
    host->Frame();  // the first frame of the screen entered anew
    EXPECT_TRUE(host->Shown("gameOverFreeGiftPrompt")) << "the gift is offered again on the screen entered anew";
}

TEST_F(Sharing, ASecondPressDuringTheCaptureSendsItsEventButCapturesNothingMore) {
    host->Press("OnStageSelectSharePressed");
    // Comes before any frame has run, so the first share is still waiting for its picture.
    host->Press("OnStageSelectSharePressed");
    // A press while the frame is being captured, the last moment the share is still under way.
    host->world().app.onCapture = [&] { host->Press("OnStageSelectSharePressed"); };
    host->Frame();
    host->world().app.onCapture = nullptr;
    // One event for each press: the two before the frame and the one made from inside the capture.
    EXPECT_EQ(Count("stageSelectShare"), 3);
    // Gives a wrongly queued second share time to surface before the counts are read.
    host->Frames(2);
    EXPECT_EQ(Captures(), 1u);
    EXPECT_EQ(Shares(), 1u);
    EXPECT_TRUE(host->Shown("stageSelectStartPrompt"));
}

TEST_F(Sharing, AStalePressOrAPictureThatWasNotWrittenSharesNothing) {
    // The handler belongs to a screen that is not shown, so it must neither send its event nor
    // start a capture.
    host->Press("OnGameOverSharePressed");  // the stage select is shown
    host->Frames(2);
    EXPECT_EQ(Count("gameOverShare"), 0);
    EXPECT_EQ(Captures(), 0u);
    // Makes the capture fail to produce its file. The request is still recorded, which is why one
    // capture but no share is expected, and the flag must clear on this path too.
    host->world().app.captureWrites = false;
    host->Press("OnStageSelectSharePressed");
    host->Frames(2);
    EXPECT_EQ(Captures(), 1u);
    EXPECT_EQ(Shares(), 0u);
    EXPECT_FALSE(game().m_screenshotProcessing);
    EXPECT_TRUE(host->Shown("stageSelectStartPrompt")) << "the screen is rebuilt all the same";
}

// A screen left between the press and the drawn frame is not entered again, and its picture
// (which may show the other screen) is not shared.
TEST_F(Sharing, LeavingTheScreenDuringTheCaptureKeepsTheNewScreen) {
    host->Press("OnStageSelectSharePressed");
    // Changes the state after the press and before any frame, so the share is pending when its
    // screen goes away. The picture's result must then neither bring the stage select back nor
    // leave the title or the processing flag behind.
    game().SetGameState(GameState::Welcome);
    host->Frames(2);
    EXPECT_EQ(game().m_gameState, GameState::Welcome);
    EXPECT_EQ(Shares(), 0u);
    EXPECT_FALSE(game().m_screenshotProcessing);
    EXPECT_FALSE(host->Shown("shareTitle"));
}

// Has no SetUp of its own: what decides about the prompt is saved progress, so each row calls
// Start with its own values and gets a new run.
class ReviewPrompt : public ServicesTest {
protected:
    // Leaves a game-over screen for the stage select.
    GameState LeaveGameOver() {
        // Can be called from any state and more than once in a run, as it enters the game over
        // directly. Enter also spends the 0.25 seconds the screen needs before it takes the press,
        // and the state is read straight after that press.
        Enter(GameState::GameOver);
        host->Press("OnGameOverStageSelectPromptPressed");
        return game().m_gameState;
    }
};

TEST_F(ReviewPrompt, AppearsOncePerRunForSkilledPlayersWhoHaveNotAnswered) {
    struct Case {
        const char* what;
        float medium, hard;
        int status;
        GameState expected;
    };
    // The bar is strictly above 60 seconds: 60.0 does not prompt, 60.1 does. The saved status
    // picks the best that counts: 0 looks at BestTime1, 1 looks at BestTime2, and 2 and 3 never
    // prompt, even with 90 on both.
    const Case cases[] = {
        {"16-BIT best exactly 60", 60.0f, 0.0f, 0, GameState::StageSelect},
        {"16-BIT best 60.1", 60.1f, 0.0f, 0, GameState::ReviewPrompt},
        {"put off: 16-BIT alone is not enough", 90.0f, 0.0f, 1, GameState::StageSelect},
        {"put off: 32-BIT above 60", 0.0f, 60.5f, 1, GameState::ReviewPrompt},
        {"undecided: 32-BIT alone is not enough", 0.0f, 90.0f, 0, GameState::StageSelect},
        {"reviewed", 90.0f, 90.0f, 2, GameState::StageSelect},
        {"refused", 90.0f, 90.0f, 3, GameState::StageSelect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Prefs holds floats only, hence the cast. The key has no "Time" in it, so Start turns the
        // value back into an int when saving.
        Start({{"BestTime1", c.medium}, {"BestTime2", c.hard}, {"ReviewStatus", static_cast<float>(c.status)}});
        ReachWelcome();
        EXPECT_EQ(LeaveGameOver(), c.expected);
        if (c.expected == GameState::ReviewPrompt) {
            host->Press("OnReviewLater");  // too soon: ignored
            EXPECT_EQ(game().m_gameState, GameState::ReviewPrompt);
            host->Run(0.25f);
            host->Press("OnReviewNo");
            EXPECT_EQ(LeaveGameOver(), GameState::StageSelect) << "once per run, whatever the answer";
        }
    }
}

TEST_F(ReviewPrompt, EachAnswerIsSavedAndSentAndYesOpensTheStorePage) {
    struct Case {
        const char* handler;
        bool guarded;
        ReviewStatus status;
        const char* event;
    };
    // A guarded answer is ignored when pressed at once and taken after a short wait. Yes is taken
    // immediately.
    const Case cases[] = {
        {"OnReviewYes", false, ReviewStatus::AlreadyReviewed, "reviewYes"},
        {"OnReviewLater", true, ReviewStatus::UndecidedLater, "reviewLater"},
        {"OnReviewNo", true, ReviewStatus::DoesntWantToReview, "reviewNo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // 61 seconds on stage 1 with no saved status is enough to bring up the prompt.
        Start({{"BestTime1", 61.0f}});
        ReachWelcome();
        ASSERT_EQ(LeaveGameOver(), GameState::ReviewPrompt);
        host->Press(c.handler);  // at once: only the yes button takes it
        EXPECT_EQ(game().m_gameState, c.guarded ? GameState::ReviewPrompt : GameState::StageSelect);
        if (c.guarded) {
            EXPECT_EQ(Count(c.event), 0);
            host->Run(0.2f);
            host->Press(c.handler);
        }
        EXPECT_EQ(game().m_gameState, GameState::StageSelect);
        EXPECT_EQ(Count(c.event), 1);
        // The fallback of -1 makes an answer that was never saved stand out from a saved one.
        EXPECT_EQ(host->world().preferences.GetInt("ReviewStatus", -1), static_cast<int>(c.status));
        // Compared as a whole list, so Yes must open the store page exactly once and the other
        // answers must open nothing.
        const std::vector<std::string> opened = c.status == ReviewStatus::AlreadyReviewed
                                                    ? std::vector<std::string>{settings().storePage}
                                                    : std::vector<std::string>{};
        EXPECT_EQ(host->world().app.openedUrls, opened);
        host->Press(c.handler);  // no longer on the prompt: nothing
        EXPECT_EQ(Count(c.event), 1);
    }
}

TEST_F(ServicesTest, TheCreditsLinksOpenTheMakersPagesOnlyOnTheCreditsScreen) {
    Start();
    ReachWelcome();
    // Pressed on the welcome screen first, where both handlers must do nothing.
    host->Press("OnCreditsGameBy");
    host->Press("OnCreditsWebsite");
    EXPECT_TRUE(host->world().app.openedUrls.empty());
    host->Press("OnWelcomeCreditsPressed");
    host->Press("OnCreditsGameBy");
    host->Press("OnCreditsWebsite");
    // The order of the list ties each handler to its page: OnCreditsGameBy opens the social page,
    // OnCreditsWebsite the website.
    EXPECT_EQ(host->world().app.openedUrls,
              (std::vector<std::string>{settings().makerSocialPage, settings().makerWebsite}));
    // Opening a page must not leave the credits.
    EXPECT_EQ(game().m_gameState, GameState::Credits);
}

}  // namespace
}  // namespace zorblent
