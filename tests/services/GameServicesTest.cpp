// The game's side of the game services: sign-in, score reports and achievements, the top-three
// panel, the lost sign-in, and answers that come in any order or after the screen changed.
#include "tests/services/ServicesFixture.h"

namespace zorblent {
namespace {

// The tests share a signed-in start and short ways to read what the game has sent. A request waits
// in a queue of services() until the test answers it, so a test decides when an answer comes and
// in which order, and can look at the game's state in between.
class GameServices : public ServicesTest {
protected:
    // Signs in with the start's own request and answers it.
    void SignedIn(const Prefs& prefs = {}) {
        // The start sends its sign-in request by itself unless SignedOut was stored as 1. An
        // ASSERT that fails here leaves this helper but not the calling test, whose own steps
        // still run.
        Start(prefs);
        ASSERT_EQ(services().pendingSignIns.size(), 1u);
        ASSERT_TRUE(host->AnswerSignIn(true));
    }
    // Stages, Difficulty values and the digit in keys such as BestTimeReported2 share one
    // numbering from 0, so index 2 here belongs to Difficulty::Hard.
    const std::string& Leaderboard(int stage) { return settings().leaderboardIds[static_cast<std::size_t>(stage)]; }
    std::vector<std::pair<std::string, std::int64_t>> Reported() const {
        return host->world().gameServices.reportedScores;
    }
    std::string Text(const char* element) { return host->Find(element)->text->text; }
    // Empties the queues of score reports, progress reports and score loads, and the logs of what
    // was reported, so that later counts and index 0 belong to what the test does next. A request
    // dropped here never gets an answer. Sign-ins and profile loads stay queued.
    void ClearRequests() {
        services().pendingReports.clear();
        services().pendingProgress.clear();
        services().pendingScores.clear();
        services().reportedScores.clear();
        services().reportedProgress.clear();
    }
};

// Times go out in tenths of a second, cut down and not rounded: 119.95 s becomes 1199. A report
// needs a time above 0 and of at most 3600 s, so 3600.05, 0 and -1 send nothing. From 120 s on the
// stage's achievement goes out too, which is why 119.95 has none and 120 has one.
TEST_F(GameServices, RoundTimesAreReportedInWholeTenthsWithinAnHour) {
    SignedIn();
    ClearRequests();
    struct Case {
        float time;
        std::vector<std::pair<std::string, std::int64_t>> reported;
        std::size_t achievements;
    };
    const std::string& easy = Leaderboard(0);
    const Case cases[] = {
        {3600.0f, {{easy, 36000}}, 1}, {3600.05f, {}, 0},           {0.0f, {}, 0},
        {119.95f, {{easy, 1199}}, 0},  {120.0f, {{easy, 1200}}, 1}, {-1.0f, {}, 0},
    };
    for (const Case& c : cases) {
        // Adds the case's time to the message of a failed check, which would otherwise not tell
        // which row of the table it came from.
        SCOPED_TRACE(c.time);
        ClearRequests();
        game().SubmitLeaderboardScoreAndUnlockAchievement(c.time, false, Difficulty::Easy);
        EXPECT_EQ(Reported(), c.reported);
        EXPECT_EQ(services().reportedProgress.size(), c.achievements);
        if (c.achievements > 0) {
            EXPECT_EQ(services().reportedProgress[0], settings().achievementIds[0]);
            EXPECT_EQ(services().pendingProgress[0].percent, 100.0);
        }
    }
}

TEST_F(GameServices, OnlyTheAnswerToABestTimesReportSetsItsSavedFlag) {
    SignedIn();
    ClearRequests();
    // The second argument marks the time as a best time. Both calls send a report, and the answers
    // below reach them in the order sent: the first belongs to 30.0, the second to 20.0.
    game().SubmitLeaderboardScoreAndUnlockAchievement(30.0f, true, Difficulty::Hard);
    game().SubmitLeaderboardScoreAndUnlockAchievement(20.0f, false, Difficulty::Hard);
    EXPECT_EQ(game().m_bestTimeReported[2], 0) << "nothing changes before the answer";
    ASSERT_TRUE(host->AnswerReport(true));
    EXPECT_EQ(game().m_bestTimeReported[2], 1);
    // The fallback of -1 would come back for a missing key, so this also proves that the flag was
    // stored and not just changed in memory.
    EXPECT_EQ(host->world().preferences.GetInt("BestTimeReported2", -1), 1);
    ASSERT_TRUE(host->AnswerReport(false));
    EXPECT_EQ(game().m_bestTimeReported[2], 1) << "a failed report of a time that is no best is forgotten";
    // A best time whose report fails sets the flag back to 0, even over an earlier success. That 0
    // is what lets the next sign-in send the time again.
    game().SubmitLeaderboardScoreAndUnlockAchievement(31.0f, true, Difficulty::Hard);
    ASSERT_TRUE(host->AnswerReport(false));
    EXPECT_EQ(host->world().preferences.GetInt("BestTimeReported2", -1), 0);
}

// At a sign-in, every best time above 0 whose last report did not succeed is reported again.
TEST_F(GameServices, ASignInReportsTheBestTimesNotYetReported) {
    // Stage 0 has its flag set, stage 1 has it cleared and stage 3 has none at all; a missing flag
    // counts as not reported. The 61.25 s of stage 1 go out as 612 tenths.
    SignedIn({{"BestTime0", 42.5f},
              {"BestTimeReported0", 1},
              {"BestTime1", 61.25f},
              {"BestTimeReported1", 0},
              {"BestTime3", 125.0f}});
    EXPECT_EQ(Reported(),
              (std::vector<std::pair<std::string, std::int64_t>>{{Leaderboard(1), 612}, {Leaderboard(3), 1250}}))
        << "the reported best of stage 0 and the empty stages 2 and 4 are not reported";
    // A report made at sign-in brings its achievement along: 125 s is past the 120 s limit, 61.25
    // s is not.
    EXPECT_EQ(services().reportedProgress, std::vector<std::string>{settings().achievementIds[3]});
    EXPECT_EQ(services().pendingScores.size(), 5u) << "then the top three of every stage are asked for";
    EXPECT_EQ(host->world().preferences.GetInt("SignedOut", -1), 0);
}

TEST_F(GameServices, AFailedReportIsSentAgainAtTheNextSignIn) {
    // The best time is seeded without a flag, so the sign-in itself sends the report that is then
    // answered with a failure.
    SignedIn({{"BestTime1", 61.25f}});
    ASSERT_TRUE(host->AnswerReport(false));
    EXPECT_EQ(game().m_bestTimeReported[1], 0);
    // Without this the first report would still be in the log, and Reported() would hold 612 twice
    // after the second sign-in.
    ClearRequests();
    // The client loses the sign-in; the player signs in again from the stage select.
    ReachStageSelect();
    host->LoseSignIn();
    // The first frame notices the loss, the second shows the buttons that go with it.
    host->Frames(2);
    EXPECT_EQ(game().m_signedInStatus, SignedInStatus::SignedOut);
    host->Press("OnWelcomeSignInPressed");
    ASSERT_TRUE(host->AnswerSignIn(true));
    EXPECT_EQ(Reported(), (std::vector<std::pair<std::string, std::int64_t>>{{Leaderboard(1), 612}}));
    ASSERT_TRUE(host->AnswerReport(true));
    ClearRequests();
    host->LoseSignIn();
    host->Frames(2);
    host->Press("OnWelcomeSignInPressed");
    ASSERT_TRUE(host->AnswerSignIn(true));
    EXPECT_TRUE(Reported().empty()) << "a reported best is not reported again";
}

// A stored SignedOut of 1 holds back the request at the start, though the client is still
// activated. The buttons then follow three states: signed out shows the sign-in button, a request
// sent by that button shows neither, and signed in shows the achievements button.
TEST_F(GameServices, AStartAfterAFailedSignInAsksNothingUntilTheButtonIsPressed) {
    Start({{"SignedOut", 1}});
    EXPECT_TRUE(services().activated);
    EXPECT_TRUE(services().debugLoggingOn);
    EXPECT_TRUE(services().pendingSignIns.empty());
    EXPECT_EQ(game().m_signedInStatus, SignedInStatus::SignedOut);
    ReachWelcome();
    // Buttons are shown and hidden when a frame runs, so a Frame comes between a change of state
    // and the check of what is shown.
    host->Frame();
    EXPECT_TRUE(host->Shown("welcomeSignInAndroid"));
    EXPECT_FALSE(host->Shown("welcomeAchievementsAndroid"));
    host->Press("OnWelcomeSignInPressed");
    EXPECT_EQ(services().pendingSignIns.size(), 1u);
    host->Frame();
    EXPECT_FALSE(host->Shown("welcomeSignInAndroid")) << "both buttons hide while the request is out";
    EXPECT_FALSE(host->Shown("welcomeAchievementsAndroid"));
    // A second press while it is out: the event and the sound, no second request.
    host->Press("OnWelcomeSignInPressed");
    EXPECT_EQ(services().pendingSignIns.size(), 1u);
    EXPECT_EQ(Count("welcomeSignIn"), 2);
    ASSERT_TRUE(host->AnswerSignIn(true));
    host->Frame();
    EXPECT_TRUE(host->Shown("welcomeAchievementsAndroid"));
    EXPECT_FALSE(host->Shown("welcomeSignInAndroid"));
    // Pressed while signed in, it still sends its event and asks nothing.
    host->Press("OnWelcomeSignInPressed");
    EXPECT_EQ(Count("welcomeSignIn"), 3);
    EXPECT_TRUE(services().pendingSignIns.empty());
}

TEST_F(GameServices, AFailedSignInIsRememberedAndTheGamePlaysOn) {
    Start();
    // An answer of false is a refusal, unlike the NoAnswer of the next test. It is stored as
    // SignedOut 1, the value that keeps a later start from asking.
    ASSERT_TRUE(host->AnswerSignIn(false));
    EXPECT_EQ(game().m_signedInStatus, SignedInStatus::SignedOut);
    EXPECT_EQ(host->world().preferences.GetInt("SignedOut", -1), 1);
    EXPECT_GE(host->world().preferences.FlushCount(), 1);
    // The score loads follow a successful sign-in. None is sent here, so the panel has nothing to
    // show on the stage select.
    EXPECT_TRUE(services().pendingScores.empty());
    ReachStageSelect();
    host->Frame();
    EXPECT_TRUE(host->Shown("welcomeSignInAndroid"));
    EXPECT_FALSE(host->Shown("stageSelectTopLeaderboard"));
}

// A sign-in the network left unanswered is no refusal: the game says the server is away, tries
// again by itself while it runs, and the next start asks again and signs in once the server is back.
TEST_F(GameServices, ASignInWithTheServerAwayIsTriedAgainAndTheNextStartSignsIn) {
    Start();
    ASSERT_TRUE(host->AnswerSignIn(SignInOutcome::NoAnswer));
    EXPECT_EQ(game().m_signedInStatus, SignedInStatus::SignedOut);
    // Passes both when the key is missing and when it holds 0; what matters is that it is not the
    // 1 of a refusal.
    EXPECT_NE(host->world().preferences.GetInt("SignedOut", 0), 1) << "nobody declined";
    ReachWelcome();
    host->Frame();
    EXPECT_TRUE(host->Shown("servicesAwayNotice"));
    EXPECT_EQ(host->Find("servicesAwayNotice")->text->text, "THE SCORE SERVER CANNOT BE REACHED");
    EXPECT_TRUE(host->Shown("welcomeSignInAndroid"));
    ASSERT_TRUE(host->RunUntil([&] { return !services().pendingSignIns.empty(); }, 60 * 10))
        << "tried again within seconds";
    host->Frame();
    // This differs from a request sent by the button, which hides both buttons until its answer
    // comes.
    EXPECT_TRUE(host->Shown("welcomeSignInAndroid")) << "the buttons stay through a background attempt";
    ASSERT_TRUE(host->AnswerSignIn(SignInOutcome::NoAnswer));
    // The second unanswered attempt lengthens the wait, so 7 seconds pass without a third one.
    host->Run(7.0f);
    EXPECT_TRUE(services().pendingSignIns.empty()) << "the next attempt waits twice as long";
    host->Press("OnWelcomeCreditsPressed");
    host->Frame();
    EXPECT_FALSE(host->Shown("servicesAwayNotice")) << "the notice belongs to the service screens";

    // Hands the second start the SignedOut value the first run left behind. If the unanswered
    // attempts had stored 1, this start would send no request and the next check would fail.
    Start({{"SignedOut", static_cast<float>(host->world().preferences.GetInt("SignedOut", 0))}});
    ASSERT_EQ(services().pendingSignIns.size(), 1u) << "the next start asks by itself";
    ASSERT_TRUE(host->AnswerSignIn(SignInOutcome::SignedIn));
    ReachWelcome();
    host->Frame();
    EXPECT_EQ(game().m_signedInStatus, SignedInStatus::SignedIn);
    EXPECT_FALSE(host->Shown("servicesAwayNotice"));
    EXPECT_TRUE(host->Shown("welcomeAchievementsAndroid"));
}

TEST_F(GameServices, ALostSignInIsNoticedOnTheServiceScreensAndSaved) {
    SignedIn();
    ReachStageSelect();
    host->Frame();
    EXPECT_TRUE(host->Shown("stageSelectLeaderboardAndroid"));
    host->LoseSignIn();
    // Taken after the loss but before the frame, so that a higher count can come only from the
    // frame that notices. Losing the sign-in does not tell the game anything; it finds out when it
    // next runs a frame on a service screen.
    const int flushes = host->world().preferences.FlushCount();
    host->Frame();
    EXPECT_EQ(game().m_signedInStatus, SignedInStatus::SignedOut);
    EXPECT_EQ(host->world().preferences.GetInt("SignedOut", -1), 1);
    EXPECT_GT(host->world().preferences.FlushCount(), flushes);
    EXPECT_TRUE(host->Shown("stageSelectLeaderboardAndroid")) << "the frame that notices keeps the button";
    host->Frame();
    EXPECT_FALSE(host->Shown("stageSelectLeaderboardAndroid"));
    EXPECT_TRUE(host->Shown("welcomeSignInAndroid"));
}

TEST_F(GameServices, TheServiceButtonsOpenTheClientsScreensOnlyWhenSignedIn) {
    Start({{"SignedOut", 1}});
    ReachStageSelect();
    // While signed out a press still counts its event but opens no screen.
    host->Press("OnStageSelectLeaderboardPressed");
    host->Press("OnWelcomeAchievementsPressed");
    EXPECT_TRUE(services().screensShown.empty());
    EXPECT_EQ(Count("stageSelectLeaderboards"), 1);
    EXPECT_EQ(Count("welcomeAchievements"), 1);
    host->Press("OnWelcomeSignInPressed");
    ASSERT_TRUE(host->AnswerSignIn(true));
    // Moves the selection first, so that the board opened has to follow m_difficulty; the expected
    // id is taken from the same field.
    host->Press("OnStageSelectRightPressed");
    host->Press("OnStageSelectLeaderboardPressed");
    host->Press("OnWelcomeAchievementsPressed");
    EXPECT_EQ(services().screensShown,
              (std::vector<std::string>{"leaderboard " + Leaderboard(static_cast<int>(game().m_difficulty)),
                                        "achievements"}));
}

// A name in a script the panel's font lacks shows those characters as "?", never as boxes.
TEST_F(GameServices, ANameTheFontCannotDrawShowsQuestionMarks) {
    SignedIn();
    ReachStageSelect();
    ASSERT_TRUE(host->AnswerScores(0, ScoresStatus::Success, {{"p1", 1234}}));
    host->Frame();
    // The last three bytes are the UTF-8 form of one character, so they give one question mark and
    // not three. The Latin letters come out in capitals.
    ASSERT_TRUE(host->AnswerProfiles({{"p1", "ada\xE6\x9D\x8E"}}));  // "ada" and a Han character
    host->Frame();
    EXPECT_EQ(Text("stageSelectTopLeaderboardFirstName"), "ADA?");
}

// The panel is filled when both the scores and the names of the current stage have come.
TEST_F(GameServices, ThePanelShowsTheCurrentStagesTopThreeOnceTheirNamesHaveCome) {
    SignedIn();
    ReachStageSelect();
    ASSERT_TRUE(host->AnswerScores(0, ScoresStatus::Success, {{"p1", 1234}, {"p2", 999}}));
    host->Frame();
    EXPECT_FALSE(host->Shown("stageSelectTopLeaderboard")) << "no names yet";
    ASSERT_EQ(services().pendingProfiles.size(), 1u);
    // One request asks for the names of all places, in the order of the scores.
    EXPECT_EQ(services().pendingProfiles[0].userIds, (std::vector<std::string>{"p1", "p2"}));
    // The names come in another order and with an id nobody asked for. They are matched by user
    // id, so p1 still gets "ada" and p9 is ignored.
    ASSERT_TRUE(host->AnswerProfiles({{"p2", "Bea"}, {"p1", "ada"}, {"p9", "Nobody"}}));
    host->Frame();
    EXPECT_TRUE(host->Shown("stageSelectTopLeaderboard"));
    EXPECT_EQ(Text("stageSelectTopLeaderboardFirstName"), "ADA");
    EXPECT_EQ(Text("stageSelectTopLeaderboardFirstTime"), "123.4");
    EXPECT_EQ(Text("stageSelectTopLeaderboardSecondName"), "BEA");
    EXPECT_EQ(Text("stageSelectTopLeaderboardSecondTime"), "99.9");
    EXPECT_EQ(Text("stageSelectTopLeaderboardThirdName"), "") << "a stage with two scores";
    EXPECT_EQ(Text("stageSelectTopLeaderboardThirdTime"), "0.0");
    // Scores arrive in tenths and are kept in seconds: 1234 becomes 123.4.
    EXPECT_EQ(game().m_leaderboardScoreTime[0][0], 123.4f);
}

TEST_F(GameServices, APlaceWithAScoreButNoNameLeavesThePanelUntouched) {
    SignedIn();
    ReachStageSelect();
    // The middle place has a score whose user gets no profile. That holds back the whole panel,
    // though the first and third names are known, while a place without a score, as in the test
    // before, does not.
    ASSERT_TRUE(host->AnswerScores(0, ScoresStatus::Success, {{"p1", 500}, {"ghost", 400}, {"p3", 300}}));
    ASSERT_TRUE(host->AnswerProfiles({{"p1", "Ada"}, {"p3", "Cy"}}));  // an unknown user id
    host->Frames(2);
    EXPECT_FALSE(host->Shown("stageSelectTopLeaderboard"));
    EXPECT_EQ(Text("stageSelectTopLeaderboardFirstName"), "");
}

TEST_F(GameServices, FailedEmptyAndUnknownAnswersChangeNothing) {
    SignedIn();
    ReachStageSelect();
    // Answers the oldest queued load with an id, status and rows of the test's choice, which need
    // not fit the load. The sign-in queued five loads and four are used here. The load is taken
    // off the queue before its callback runs, so the callback is free to send new requests.
    const auto answerFor = [&](std::string_view id, ScoresStatus status, std::vector<LeaderboardScore> rows) {
        auto& pending = services().pendingScores;
        ASSERT_FALSE(pending.empty());
        auto load = std::move(pending.front());
        pending.pop_front();
        load.done(id, status, rows);
    };
    answerFor(Leaderboard(0), ScoresStatus::Failure, {{"p1", 10}});
    answerFor(Leaderboard(1), ScoresStatus::Success, {});
    // The game goes by the id in the answer, so an unknown one fills no stage, whichever load it
    // was given to.
    answerFor("noSuchLeaderboard1", ScoresStatus::Success, {{"p1", 10}});
    // Names are asked for after usable scores, and none of the three answers had any.
    EXPECT_TRUE(services().pendingProfiles.empty());
    for (int d = 0; d < kDifficultyCount; ++d)
        EXPECT_EQ(game().m_leaderboardScoreUserID[static_cast<std::size_t>(d)][0], "");
    // A cached answer is as good as a fresh one.
    answerFor(Leaderboard(2), ScoresStatus::SuccessCached, {{"p1", 10}});
    EXPECT_EQ(game().m_leaderboardScoreUserID[2][0], "p1");
}

// Answers for several stages come in any order; each fills its own stage, and the panel follows
// the stage shown, also when the stage changed while they were out.
TEST_F(GameServices, AnswersInAnyOrderFillTheirOwnStageWhateverIsShown) {
    // Both best times are marked as reported, so the sign-in sends no reports of its own.
    SignedIn({{"BestTime0", 70.0f}, {"BestTime1", 70.0f}, {"BestTimeReported0", 1}, {"BestTimeReported1", 1}});
    ReachStageSelect();
    ASSERT_TRUE(host->AnswerScores(3, ScoresStatus::Success, {{"z", 300}}));
    ASSERT_TRUE(host->AnswerScores(1, ScoresStatus::Success, {{"y", 200}}));
    ASSERT_TRUE(host->AnswerScores(0, ScoresStatus::Success, {{"x", 100}}));
    // The names come in the order asked: stage 3, 1, then 0.
    ASSERT_TRUE(host->AnswerProfiles({{"z", "Zed"}}));
    host->Frame();
    EXPECT_FALSE(host->Shown("stageSelectTopLeaderboard")) << "stage 0 is shown and has no name yet";
    host->Press("OnStageSelectRightPressed");
    ASSERT_TRUE(host->AnswerProfiles({{"y", "Yan"}}));
    host->Frame();
    EXPECT_TRUE(host->Shown("stageSelectTopLeaderboard"));
    EXPECT_EQ(Text("stageSelectTopLeaderboardFirstName"), "YAN");
    // The screen changes before the last names come: they fill the table, the panel waits.
    host->Run(0.15f);
    host->Press("OnBackButton");
    ASSERT_EQ(game().m_gameState, GameState::Welcome);
    ASSERT_TRUE(host->AnswerProfiles({{"x", "Xia"}}));
    // The table is filled inside the answer, before a frame runs, and on the welcome screen too.
    // The panel's text stays as it was because stage 1 is still selected.
    EXPECT_EQ(game().m_leaderboardScoreName[0][0], "Xia");
    EXPECT_EQ(Text("stageSelectTopLeaderboardFirstName"), "YAN") << "the stage shown is still 16-BIT";
    host->Frame();
    EXPECT_FALSE(host->Shown("stageSelectTopLeaderboard"));
    host->Run(0.25f);
    host->Press("OnWelcomeStartPromptPressed");
    host->Press("OnStageSelectLeftPressed");
    host->Frame();
    EXPECT_TRUE(host->Shown("stageSelectTopLeaderboard"));
    EXPECT_EQ(Text("stageSelectTopLeaderboardFirstName"), "XIA");
}

// Names that come after a newer scores answer moved the places on name nobody wrongly.
TEST_F(GameServices, LateNamesOnlyNameThePlacesTheyBelongTo) {
    SignedIn();
    ReachStageSelect();
    ASSERT_TRUE(host->AnswerScores(0, ScoresStatus::Success, {{"old", 100}}));
    // A second load for the same stage replaces "old" with "new" while the names of the first are
    // still awaited. When Olga's name comes, place 0 belongs to another user id and stays unnamed
    // until Nia's answer.
    game().RequestLeaderboardScores(0);
    ASSERT_TRUE(host->AnswerScores(0, ScoresStatus::Success, {{"new", 200}}));
    ASSERT_TRUE(host->AnswerProfiles({{"old", "Olga"}}));
    EXPECT_EQ(game().m_leaderboardScoreName[0][0], "");
    ASSERT_TRUE(host->AnswerProfiles({{"new", "Nia"}}));
    EXPECT_EQ(game().m_leaderboardScoreName[0][0], "Nia");
}

// After a round its stage's top three are asked for again a second of frame clock later, which
// stands still while the game is paused.
TEST_F(GameServices, ARoundsEndReportsItsTimeAndAsksForTheTopThreeASecondLater) {
    SignedIn({{"BestTime0", 10.0f}, {"BestTimeReported0", 1}, {"TipCounter", 99}, {"Attempts0", 3}});
    ReachStageSelect();
    // Drops the loads sent at sign-in, so that pendingScores can hold only what the end of the
    // round asks for.
    ClearRequests();
    Enter(GameState::Playing, 0.0f);
    game().m_timer = 12.34f;
    game().m_roundMissedThisFrame = true;
    game().EndRound();
    EXPECT_EQ(Reported(), (std::vector<std::pair<std::string, std::int64_t>>{{Leaderboard(0), 123}}));
    host->Run(0.5f);
    EXPECT_TRUE(services().pendingScores.empty());
    host->AppPause(true);
    host->Run(2.0f);
    EXPECT_TRUE(services().pendingScores.empty()) << "the wait stands still while paused";
    host->AppPause(false);
    // The clock has now run 0.5 + 0.55 = 1.05 s, just past the second. Had the 2 s of the pause
    // counted, the load would already have been out at the check before.
    host->Run(0.55f);
    ASSERT_EQ(services().pendingScores.size(), 1u);
    EXPECT_EQ(services().pendingScores[0].leaderboardId, Leaderboard(0));
    EXPECT_EQ(services().pendingScores[0].request.rows, 3);
}

}  // namespace
}  // namespace zorblent
