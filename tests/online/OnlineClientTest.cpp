// The online client's logic against a scripted transport: the device's account, sign-in and its
// renewal, the account kept through anything but the server's own word, the queue of score reports
// through faults, proxies' answers, refusals and restarts, and its bound, the boards and names,
// the client's own leaderboard screen and the top runs watched from it, and a Pump that allocates
// nothing when nothing arrived.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/replay/RoundReplay.h"
#include "engine/services/LocalServicesScreen.h"
#include "engine/services/online/OnlineGameServices.h"
#include "engine/services/online/ReportQueue.h"
#include "platform/Layout.h"
#include "platform/Score.h"
#include "tests/online/ScriptedTransport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/MemoryByteStore.h"

namespace zorblent {
namespace {

using Json = nlohmann::json;

// Round brackets, since braces would make a string of two characters. One long run of a letter is
// also easy to search the log for.
const std::string kSecret(64, 'a');

class OnlineClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < BuildSettings::kStages; ++i) {
            settings.leaderboardIds[static_cast<std::size_t>(i)] = "board" + std::to_string(i);
            settings.achievementIds[static_cast<std::size_t>(i)] = "achievement" + std::to_string(i);
        }
        Start();
    }
    // A new client on the same data, as a restarted game has.
    void Start() {
        client.reset();
        net.sent.clear();
        net.ready.clear();
        OnlineOptions options;
        options.playerName = "Ada";
        options.replays = [this](int stage, std::int64_t score) {
            if (!keptReplay.empty()) return keptReplay;
            return "replay of " + std::to_string(stage) + "/" + std::to_string(score);
        };
        options.log = [this](std::string_view line) { logged += std::string(line) + "\n"; };
        // The host's watching: takes the run, or refuses it as a replay that cannot be played.
        options.watch = [this](std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* error) {
            watched.emplace_back(replay.begin(), replay.end());
            if (!watchPlays) *error = "not a round replay";
            if (watchPlays) leave = std::move(onLeft);
            return watchPlays;
        };
        client = std::make_unique<OnlineGameServices>(net, store, answers, settings, std::move(options));
        problems = client->Load();
    }
    void Pump() {
        client->Pump(now);
        answers.Drain();
    }
    void Reply(int status, const Json& body = Json::object()) {
        net.Answer(status, body.dump());
        Pump();
    }
    // Authenticates and answers the requests a first start makes (or, with an account, a sign-in).
    void SignIn(bool registers = true) {
        client->Authenticate([this](bool ok) { signedIn = ok; });
        Pump();
        if (registers) {
            ASSERT_EQ(net.NextPath(), "POST /v1/devices");
            Reply(201, {{"player_id", 17}, {"secret", kSecret}});
        }
        ASSERT_EQ(net.NextPath(), "POST /v1/sessions");
        Reply(200, {{"token", "tok"}, {"expires_at", 0}, {"expires_in", 86400}});
        ASSERT_TRUE(signedIn);
        // The name is set once, after the reports that waited for the sign-in.
        const auto name = std::find_if(net.sent.begin(), net.sent.end(),
                                       [](const HttpRequest& r) { return r.path == "/v1/players/17/name"; });
        ASSERT_EQ(name != net.sent.end(), registers);
        if (name != net.sent.end()) {
            net.ready.push_back({name->id, 200, "{}"});
            net.sent.erase(name);
            Pump();
        }
    }
    // As the host asks for a ticket, on a frame of the screens before a round: after the replies.
    void AskAhead(int stage) {
        Pump();
        client->AskTicketAhead(stage);
        Pump();
    }
    void Report(std::int64_t score, int stage = 2) {
        client->ReportScore(score, settings.leaderboardIds[static_cast<std::size_t>(stage)],
                            [this](bool ok) { reportAnswers.push_back(ok); });
        Pump();
    }
    std::vector<std::vector<std::uint8_t>> watched;
    bool watchPlays = true;
    std::function<void()> leave;
    std::vector<QueuedReport> StoredQueue() {
        std::vector<QueuedReport> reports;
        ParseReports(store.entries[std::string(ReportQueue::kName)], "queue", &reports);
        return reports;
    }

    BuildSettings settings;
    MemoryByteStore store;
    AnswerQueue answers;
    ScriptedTransport net;
    std::unique_ptr<OnlineGameServices> client;
    std::vector<std::string> problems;
    std::string logged;
    double now = 1000.0;
    bool signedIn = false;
    std::vector<bool> reportAnswers;
    std::string keptReplay;  // the host's kept replay of every round, when set
};

// A round's replay as the host keeps it, played on `ticket` ("" for none).
std::string KeptRound(const std::string& ticket) {
    RoundReplay round;
    round.start.randomState = {1, 2, 3, 4};
    round.start.ticket = ticket;
    const std::vector<std::uint8_t> file = EncodeRoundReplay(round);
    return std::string(file.begin(), file.end());
}

TEST_F(OnlineClientTest, ATicketIsAskedForAheadAndARoundIsReportedOnlyWhenPlayedOnOne) {
    AskAhead(1);
    EXPECT_TRUE(net.sent.empty()) << "no ticket is asked for before the player has signed in";
    SignIn();
    AskAhead(1);
    ASSERT_EQ(net.NextPath(), "POST /v1/players/17/rounds");
    EXPECT_EQ(Json::parse(net.sent.front().body), (Json{{"stage", 1}}));
    EXPECT_EQ(net.sent.front().token, "tok");
    AskAhead(1);
    EXPECT_EQ(net.sent.size(), 1u) << "one ask at a time";
    EXPECT_FALSE(client->TakeTicket(1)) << "nothing is held before the answer";
    Reply(200, {{"ticket", "t-1"}, {"stage", 1}, {"seed", 77}, {"issuedAt", 1000}, {"expiresAt", 8200}});
    AskAhead(1);
    EXPECT_TRUE(net.sent.empty()) << "a usable ticket is held";
    EXPECT_FALSE(client->TakeTicket(2)) << "a ticket is for its stage";
    const std::optional<HeldTicket> held = client->TakeTicket(1);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->id, "t-1");
    EXPECT_EQ(held->seed, 77);
    EXPECT_FALSE(client->TakeTicket(1)) << "a ticket is used up by the round it is handed to";

    // The round played on it is reported with it; one played without a ticket is not reported.
    keptReplay = KeptRound("t-1");
    Report(321, 1);
    ASSERT_EQ(net.NextPath(), "POST /v1/players/17/scores");
    EXPECT_EQ(Json::parse(net.sent.front().body)["ticket"], "t-1");
    Reply(200, {{"best", 321}});
    EXPECT_EQ(reportAnswers, std::vector<bool>{true});
    keptReplay = KeptRound("");
    Report(400, 1);
    EXPECT_TRUE(net.sent.empty());
    EXPECT_TRUE(StoredQueue().empty());
    EXPECT_EQ(reportAnswers, (std::vector<bool>{true, false}));
    EXPECT_NE(logged.find("without a round ticket"), std::string::npos) << logged;

    // A ticket not given is asked for again after a while; one about to stop being usable is
    // replaced ahead of time, and one too old for the longest round is not handed out.
    AskAhead(1);
    ASSERT_EQ(net.NextPath(), "POST /v1/players/17/rounds");
    Reply(503, {{"error", "busy"}});
    AskAhead(1);
    EXPECT_TRUE(net.sent.empty());
    now += OnlineGameServices::kTicketRetrySeconds;
    AskAhead(1);
    ASSERT_EQ(net.NextPath(), "POST /v1/players/17/rounds");
    Reply(200, {{"ticket", "t-2"}, {"stage", 1}, {"seed", 5}, {"issuedAt", 0}, {"expiresAt", 7200}});
    const double usable = 7200 - OnlineGameServices::kTicketKeptForRoundSeconds;
    now += usable - OnlineGameServices::kTicketAskAheadSeconds + 1;
    AskAhead(1);
    ASSERT_EQ(net.NextPath(), "POST /v1/players/17/rounds") << "asked anew ahead of time";
    now += OnlineGameServices::kTicketAskAheadSeconds;
    Pump();
    EXPECT_FALSE(client->TakeTicket(1)) << "too old for the longest round";
}

TEST_F(OnlineClientTest, TheDeviceRegistersOnceAndSignsInAgainWithItsKeptAccount) {
    bool answered = false;
    client->Authenticate([&](bool) { answered = true; });
    EXPECT_TRUE(answers.Empty()) << "nothing is answered inside the call that asked";
    Pump();
    ASSERT_EQ(net.NextPath(), "POST /v1/devices");
    Reply(201, {{"player_id", 17}, {"secret", kSecret}});
    // Answer without the Pump that Reply adds. It hands back the request it answered, and the
    // client can be looked at between the arrival and the callback.
    const HttpRequest signIn = net.Answer(200, Json{{"token", "tok"}, {"expires_in", 3600}}.dump());
    // The outer brackets keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(Json::parse(signIn.body), (Json{{"player_id", 17}, {"secret", kSecret}}));
    EXPECT_FALSE(answered) << "the answer waits for the next Pump";
    Pump();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(client->IsAuthenticated());
    ASSERT_EQ(net.NextPath(), "PUT /v1/players/17/name");
    EXPECT_EQ(net.sent.front().token, "tok");
    Reply(200);
    const Json account = Json::parse(store.entries[std::string(OnlineGameServices::kAccountName)]);
    EXPECT_EQ(account["player_id"], 17);
    EXPECT_EQ(account["secret"], kSecret);
    EXPECT_EQ(logged.find(kSecret), std::string::npos) << "the secret is never logged";

    Start();
    EXPECT_TRUE(problems.empty());
    SignIn(false);
    EXPECT_TRUE(net.sent.empty()) << "no second registration and no name already sent: " << net.NextPath();
}

// Comparing with a vector of exactly one false also rules out a second answer.
TEST_F(OnlineClientTest, AFailedSignInIsAnsweredOnceAndLeavesTheGameSignedOut) {
    client->Authenticate([this](bool ok) { reportAnswers.push_back(ok); });
    Pump();
    Reply(0);  // the server cannot be reached
    EXPECT_EQ(reportAnswers, std::vector<bool>{false});
    EXPECT_FALSE(client->IsAuthenticated());
    EXPECT_TRUE(net.sent.empty());
}

// Only the server's own refusal is a refused sign-in, which the game keeps from asking again by
// itself; anything else is no answer, and the game tries again later.
TEST_F(OnlineClientTest, ASignInIsRefusedOnlyByTheServersOwnWords) {
    const std::string busy = R"({"error": "busy"})";
    struct Case {
        int status;
        std::string body;
        SignInOutcome outcome;
    };
    for (const Case& c :
         {Case{0, "", SignInOutcome::NoAnswer}, Case{503, busy, SignInOutcome::NoAnswer},
          Case{500, "", SignInOutcome::NoAnswer}, Case{429, busy, SignInOutcome::NoAnswer},
          Case{408, busy, SignInOutcome::NoAnswer}, Case{502, "<html>Bad Gateway</html>", SignInOutcome::NoAnswer},
          Case{404, "<html>Not Found</html>", SignInOutcome::NoAnswer},
          Case{200, "<html>Sign in to the Wi-Fi</html>", SignInOutcome::NoAnswer},
          Case{403, R"({"error": "registrations are closed"})", SignInOutcome::Refused},
          Case{400, R"({"error": "bad request"})", SignInOutcome::Refused}}) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        std::vector<SignInOutcome> outcomes;
        client->Authenticate([&](SignInAnswer answer) { outcomes.push_back(answer.outcome); });
        Pump();
        ASSERT_EQ(net.NextPath(), "POST /v1/devices");
        net.Answer(c.status, c.body);
        Pump();
        EXPECT_EQ(outcomes, std::vector<SignInOutcome>{c.outcome});
        EXPECT_FALSE(client->IsAuthenticated());
    }
}

// Only the API's own answer settles a report: whatever a proxy, a portal or a broken network
// answers, the report waits and goes again.
TEST_F(OnlineClientTest, ReportsWaitThroughFaultsAndGoAgainWithTheSameSubmissionIdAndReplay) {
    SignIn();
    const std::string busy = R"({"error": "busy"})";
    struct Case {
        int status;
        std::string body;
    };
    for (const Case& c : {Case{0, ""}, Case{500, busy}, Case{503, busy}, Case{429, busy}, Case{408, busy},
                          Case{404, "<html><body>404 Not Found</body></html>"}, Case{404, R"({"error": "no route"})"},
                          Case{400, "<html>Bad Request</html>"}, Case{422, ""}, Case{413, R"(["error"])"},
                          Case{502, "<html>Bad Gateway</html>"}, Case{301, ""},
                          Case{200, "<html>Sign in to the Wi-Fi</html>"}, Case{204, ""}}) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        reportAnswers.clear();
        Report(1234);
        ASSERT_EQ(net.NextPath(), "POST /v1/players/17/scores");
        const Json first = Json::parse(net.sent.front().body);
        EXPECT_EQ(first["stage"], 2);
        EXPECT_EQ(first["score"], 1234);
        EXPECT_EQ(first["replay"], "cmVwbGF5IG9mIDIvMTIzNA==");  // base64 of "replay of 2/1234"
        net.Answer(c.status, c.body);
        Pump();
        EXPECT_EQ(reportAnswers, std::vector<bool>{false}) << "the game hears at once that it did not get through";
        ASSERT_EQ(StoredQueue().size(), 1u);
        EXPECT_EQ(StoredQueue()[0].submissionId, first["submission_id"]);
        Pump();
        EXPECT_TRUE(net.sent.empty()) << "not sent again before its wait is over";
        now += OnlineGameServices::kMostBackoffSeconds;
        Pump();
        ASSERT_EQ(net.NextPath(), "POST /v1/players/17/scores");
        EXPECT_EQ(Json::parse(net.sent.front().body), first);
        Reply(200, {{"best", 1234}});
        EXPECT_TRUE(StoredQueue().empty());
        EXPECT_TRUE(net.sent.empty());
    }
}

TEST_F(OnlineClientTest, AFinalRefusalDropsTheReportForGood) {
    SignIn();
    for (int status : {400, 409, 413, 422}) {
        SCOPED_TRACE(status);
        reportAnswers.clear();
        Report(900 + status);
        Reply(status, {{"error", "the replay does not reach that time"}});
        EXPECT_EQ(reportAnswers, std::vector<bool>{false});
        EXPECT_TRUE(StoredQueue().empty());
        now += 1000.0;
        Pump();
        EXPECT_TRUE(net.sent.empty()) << "never sent again";
    }
    EXPECT_NE(logged.find("the replay does not reach that time"), std::string::npos) << logged;
}

TEST_F(OnlineClientTest, WaitingReportsAreSentAfterARestartAndARefusedTokenIsRenewed) {
    SignIn();
    Report(500, 0);
    Reply(0);
    // The first report is waiting out its failure, so this one joins the queue behind it.
    Report(600, 1);
    ASSERT_EQ(StoredQueue().size(), 2u);
    const std::string firstId = StoredQueue()[0].submissionId;

    Start();
    SignIn(false);
    // The clock has not moved since the failure, so the wait does not outlast the restart. Reports
    // go one at a time: 600 is sent only once 500 is settled.
    ASSERT_EQ(net.NextPath(), "POST /v1/players/17/scores");
    EXPECT_EQ(Json::parse(net.sent.front().body)["submission_id"], firstId);
    // 401 is about the token, not the report. The client signs in anew and sends the same report
    // with the new token, neither dropping it nor waiting.
    Reply(401, {{"error", "the token has expired; sign in again"}});
    ASSERT_EQ(net.NextPath(), "POST /v1/sessions");
    Reply(200, {{"token", "tok2"}, {"expires_in", 86400}});
    ASSERT_EQ(net.NextPath(), "POST /v1/players/17/scores");
    EXPECT_EQ(net.sent.front().token, "tok2");
    EXPECT_EQ(Json::parse(net.sent.front().body)["submission_id"], firstId);
    Reply(200);
    ASSERT_EQ(net.NextPath(), "POST /v1/players/17/scores");
    EXPECT_EQ(Json::parse(net.sent.front().body)["score"], 600);
    Reply(200);
    EXPECT_TRUE(StoredQueue().empty());

    // A report the server keeps failing on waits behind the others.
    Report(650, 0);
    // 660 is queued while 650 waits, and 650 is still tried first. Its second failure puts it
    // behind, so the next turn goes to 660.
    Reply(500);
    Report(660, 1);
    now += OnlineGameServices::kMostBackoffSeconds;
    Pump();
    EXPECT_EQ(Json::parse(net.sent.front().body)["score"], 650);
    Reply(500);
    now += OnlineGameServices::kMostBackoffSeconds;
    Pump();
    EXPECT_EQ(Json::parse(net.sent.front().body)["score"], 660);
    Reply(200);
    ASSERT_EQ(StoredQueue().size(), 1u);
    EXPECT_EQ(StoredQueue()[0].score, 650);
    // 650 went out as soon as 660 was through, since its own wait was over too; this answers it.
    Reply(200);

    // A token past its time is renewed before the request, not after a refusal.
    now += 86400.0;
    // The last token came with 86400 seconds, and at least that many have now passed.
    Report(700);
    EXPECT_EQ(net.NextPath(), "POST /v1/sessions");
}

TEST_F(OnlineClientTest, ReportsBeforeTheDeviceHasAnAccountWaitForItAndAReReportJoinsThem) {
    Report(800);
    EXPECT_EQ(reportAnswers, std::vector<bool>{false});
    EXPECT_TRUE(net.sent.empty());
    SignIn();
    ASSERT_EQ(net.NextPath(), "POST /v1/players/17/scores") << "what waited goes at sign-in";
    // The game reports its unreported best again after the sign-in: the waiting report is that one.
    Report(800);
    ASSERT_EQ(StoredQueue().size(), 1u);
    // One request serves both calls. The first was told false when it could not be sent; the
    // second joined the request already on its way and hears true.
    Reply(200);
    EXPECT_TRUE(net.sent.empty());
    EXPECT_EQ(reportAnswers, (std::vector<bool>{false, true}));
    EXPECT_TRUE(StoredQueue().empty());
}

TEST_F(OnlineClientTest, ADamagedQueueIsKeptAsideNamedAndTheGameGoesOn) {
    // Valid JSON with one good report and one bad, so it has to be judged report by report.
    const std::string damaged =
        R"({"format": 1, "reports": [{"submission_id": "ok1", "stage": 1, "score": 5, "replay": ""},
        {"submission_id": "bad one", "stage": 9, "score": -1, "replay": "***"}]})";
    store.entries[std::string(ReportQueue::kName)] = damaged;
    // The store is read when a client loads, so the one from SetUp, which found nothing there, has
    // to be replaced.
    Start();
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems[0].find("score-queue.json: reports[1]"), std::string::npos) << problems[0];
    ASSERT_EQ(client->WaitingReports().size(), 1u) << "the good report is kept";
    SignIn();
    EXPECT_EQ(store.entries[std::string(ReportQueue::kDamagedName)], damaged);
    // The good report was sent at sign-in but has no answer yet, so it is still stored.
    EXPECT_EQ(StoredQueue().size(), 1u);

    // This time the queue is not even JSON, so no report can be saved from it, and the account
    // beside it has a word where its number belongs.
    store.entries[std::string(ReportQueue::kName)] = "\x01\x02 not json";
    store.entries[std::string(OnlineGameServices::kAccountName)] = "{\"player_id\": \"seventeen\"}";
    Start();
    ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
    EXPECT_NE(problems[2].find("online-account.json: not a device account"), std::string::npos) << problems[2];
    EXPECT_EQ(store.entries["online-account.json.damaged"], "{\"player_id\": \"seventeen\"}");
    EXPECT_TRUE(client->WaitingReports().empty());
}

TEST_F(OnlineClientTest, BoardsAnswerWithPlayerIdsNamesComeFromThemAndAFailureFallsBackToTheLastAnswer) {
    SignIn();
    std::vector<std::pair<ScoresStatus, std::vector<LeaderboardScore>>> got;
    const auto load = [&] {
        // A default request asks for the top three, as the count in the path below shows.
        client->LoadScores("board1", ScoresRequest{},
                           [&](std::string_view id, ScoresStatus status, std::span<const LeaderboardScore> rows) {
                               EXPECT_EQ(id, "board1");
                               // The rows are copied because a span owns nothing and may not be
                               // valid after the callback.
                               got.push_back({status, {rows.begin(), rows.end()}});
                           });
        Pump();
    };
    load();
    ASSERT_EQ(net.NextPath(), "GET /v1/stages/1/top?count=3");
    Reply(200, {{"stage", 1},
                {"entries",
                 {{{"rank", 1}, {"player_id", 9}, {"name", "Ann"}, {"score", 4210}},
                  {{"rank", 2}, {"player_id", 17}, {"name", "Ada"}, {"score", 1234}}}}});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, ScoresStatus::Success);
    ASSERT_EQ(got[0].second.size(), 2u);
    EXPECT_EQ(got[0].second[0].userId, "9");
    EXPECT_EQ(got[0].second[0].value, 4210);

    std::vector<UserProfile> profiles;
    const std::vector<std::string> ids = {"9", "17"};
    client->LoadUsers(ids, [&](std::span<const UserProfile> p) { profiles.assign(p.begin(), p.end()); });
    Pump();
    EXPECT_TRUE(net.sent.empty()) << "the board named them";
    ASSERT_EQ(profiles.size(), 2u);
    EXPECT_EQ(profiles[0].displayName, "Ann");

    // No board has named player 23, so this name takes a request.
    const std::vector<std::string> stranger = {"23"};
    client->LoadUsers(stranger, [&](std::span<const UserProfile> p) { profiles.assign(p.begin(), p.end()); });
    Pump();
    ASSERT_EQ(net.NextPath(), "GET /v1/profiles?ids=23");
    Reply(200, {{"profiles", {{{"player_id", 23}, {"name", "Zoë"}}}}});
    ASSERT_EQ(profiles.size(), 1u);
    EXPECT_EQ(profiles[0].displayName, "Zoë");

    load();
    // The rows of the first load come back, with a status that tells them from fresh ones.
    Reply(503);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].first, ScoresStatus::SuccessCached);
    EXPECT_EQ(got[1].second.size(), 2u);
    client->LoadScores("board4", ScoresRequest{}, [&](std::string_view, ScoresStatus status, auto) {
        got.push_back({status, {}});
    });
    Pump();
    Reply(0);
    EXPECT_EQ(got.back().first, ScoresStatus::Failure) << "no earlier answer for that board";
}

TEST_F(OnlineClientTest, TheLeaderboardScreenShowsTheTopAndThePlayersPlace) {
    SignIn();
    client->ShowLeaderboard("board3");
    EXPECT_EQ(client->OpenScreen(), ServicesScreen::Leaderboard);
    EXPECT_EQ(client->Contents(), ServicesContents::Loading);
    Pump();
    ASSERT_EQ(net.NextPath(), "GET /v1/stages/3/top?count=10");
    Reply(200, {{"entries", {{{"rank", 1}, {"player_id", 9}, {"name", "Ann"}, {"score", 4210}}}}});
    ASSERT_EQ(net.NextPath(), "GET /v1/stages/3/around/17?count=2");
    Reply(200, {{"entries",
                 {{{"rank", 40}, {"player_id", 5}, {"name", "Bo"}, {"score", 900}},
                  {{"rank", 41}, {"player_id", 17}, {"name", "Ada"}, {"score", 800}}}}});
    EXPECT_EQ(client->Contents(), ServicesContents::Ready);
    // Both answers are joined: one row of the top, then ranks 40 and 41. Player 17 is the one
    // signed in, so only the last row is marked.
    ASSERT_EQ(client->BoardRows().size(), 3u);
    EXPECT_EQ(client->BoardRows()[2].rank, 41);
    EXPECT_TRUE(client->BoardRows()[2].isPlayer);
    EXPECT_FALSE(client->BoardRows()[0].isPlayer);

    // A row's player id fetches that player's replay, for watching it.
    std::vector<std::optional<std::string>> replays;
    const auto keep = [&](std::optional<std::string> bytes) { replays.push_back(std::move(bytes)); };
    client->LoadReplay(3, client->BoardRows()[0].playerId, keep);
    Pump();
    ASSERT_EQ(net.NextPath(), "GET /v1/stages/3/replays/9");
    // The length is given because the zero byte would otherwise end the text after four
    // characters. Without a Pump here, this answer is still unread when the next two calls are
    // made.
    net.Answer(200, std::string("ZRPL\0\x01", 6));
    client->LoadReplay(3, "5", keep);
    client->LoadReplay(3, "../x", keep);
    Pump();
    Reply(404, {{"error", "no replay"}});
    EXPECT_TRUE(net.sent.empty()) << "a path that is not a player id is never sent";
    // The results stand in the order they were answered, not asked: the refused "../x" first, then
    // player 9's bytes, then the 404 for player 5.
    ASSERT_EQ(replays.size(), 3u);
    EXPECT_FALSE(replays[0]) << "refused at once, answered first";
    EXPECT_EQ(replays[1], std::string("ZRPL\0\x01", 6));
    EXPECT_FALSE(replays[2]) << "the server has none";

    client->ShowLeaderboard("board0");
    Pump();
    Reply(0);
    EXPECT_EQ(client->Contents(), ServicesContents::Unreachable);
}

// The board's top runs: a press on a row's watch button downloads that run and hands it to the
// host's watching; a run the server lacks or the host cannot play leaves a notice and the board.
TEST_F(OnlineClientTest, TheBoardsTopRunsAreDownloadedAndWatched) {
    SignIn();
    Scene scene;
    LocalServicesScreen screen;
    screen.AddTo(scene);
    client->ShowLeaderboard("board1");
    Pump();
    Reply(200, {{"entries",
                 {{{"rank", 1}, {"player_id", 9}, {"name", "Ann"}, {"score", 4210}},
                  {{"rank", 2}, {"player_id", 4}, {"name", "Cy"}, {"score", 4000}}}}});
    Reply(200, {{"entries", {{{"rank", 40}, {"player_id", 17}, {"name", "Ada"}, {"score", 800}}}}});
    screen.Update(*client);
    const Element* const watch0 = scene.Find("servicesScreenWatch0");
    const Element* const watch1 = scene.Find("servicesScreenWatch1");
    ASSERT_TRUE(watch0 && watch1);
    // A line a row, the gap before the player's place, and a play button on the top's rows alone.
    const std::vector<std::pair<std::string, bool>> lines = {
        {"1.  Ann   421.0", true}, {"2.  Cy   400.0", true}, {"...", false}, {"40.  Ada   80.0", false}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(scene.Find("servicesScreenLine" + n + "Text")->text->text, lines[i].first);
        EXPECT_EQ(scene.Find("servicesScreenWatch" + n)->IsShown(), lines[i].second) << lines[i].first;
    }
    EXPECT_FALSE(scene.Find("servicesScreenLine4")->IsShown());
    EXPECT_EQ(scene.Find("servicesScreenRows")->text->text, "");
    // The player's own row is marked, in gold; a short board's play buttons are a finger wide on
    // the smallest phone (44 CSS pixels at 320 wide).
    EXPECT_NE(scene.Find("servicesScreenLine3Text")->text->color, Color::White());
    EXPECT_EQ(scene.Find("servicesScreenLine0Text")->text->color, Color::White());
    EXPECT_GE(watch0->rect.sizeDelta.y * CanvasMetrics::For(320, 568).scale, 44.0f);
    EXPECT_EQ(screen.WatchedRow(watch1), 1);
    EXPECT_EQ(screen.WatchedRow(screen.BackButton()), -1);

    const std::string replay("ZRPL\0\x01run", 9);
    struct Case {
        const char* what;
        int status;
        bool plays;
        std::string_view notice;  // while it is on the screen after the answer
    };
    for (const Case& c :
         {Case{"played", 200, true, ""}, Case{"the server has none", 404, true, "THIS RUN CANNOT BE WATCHED"},
          Case{"unreachable", 0, true, "THIS RUN CANNOT BE WATCHED"},
          Case{"cannot be played", 200, false, "THIS RUN CANNOT BE WATCHED"}}) {
        SCOPED_TRACE(c.what);
        watched.clear();
        watchPlays = c.plays;
        client->WatchRow(static_cast<std::size_t>(screen.WatchedRow(watch1)));
        client->WatchRow(0);  // one download at a time
        EXPECT_EQ(client->Notice(), "LOADING...");
        screen.Update(*client);
        EXPECT_EQ(scene.Find("servicesScreenNotice")->text->text, "LOADING...");
        Pump();
        ASSERT_EQ(net.NextPath(), "GET /v1/stages/1/replays/4");
        net.Answer(c.status, c.status == 200 ? replay : R"({"error": "no"})");
        Pump();
        EXPECT_TRUE(net.sent.empty());
        ASSERT_EQ(watched.size(), c.status == 200 ? 1u : 0u);
        if (!watched.empty()) {
            EXPECT_EQ(std::string(watched[0].begin(), watched[0].end()), replay);
        }
        EXPECT_EQ(client->Notice(), c.notice);
        EXPECT_EQ(client->OpenScreen(), ServicesScreen::Leaderboard) << "the board stays, to come back to";
        EXPECT_EQ(client->BoardRows().size(), 3u);
        if (c.status == 200 && c.plays) {
            ASSERT_TRUE(leave);
            std::exchange(leave, nullptr)();
            EXPECT_EQ(client->Notice(), "");
        }
    }
    // The answer for a board closed meanwhile is dropped.
    watched.clear();
    client->WatchRow(0);
    client->CloseScreen();
    Pump();
    net.Answer(200, replay);
    Pump();
    EXPECT_TRUE(watched.empty());
    EXPECT_EQ(client->Notice(), "");
}

TEST_F(OnlineClientTest, APumpWithNothingArrivedAllocatesNothing) {
    SignIn();
    Report(1500);
    Reply(0);  // the report now waits for its next try
    // A board open with its screen drawn, and a run on its way.
    Scene scene;
    LocalServicesScreen screen;
    screen.AddTo(scene);
    client->ShowLeaderboard("board1");
    Pump();
    Reply(200, {{"entries", {{{"rank", 1}, {"player_id", 9}, {"name", "Ann"}, {"score", 4210}}}}});
    // An explicit array, since empty braces would give a JSON null.
    Reply(200, {{"entries", Json::array()}});
    client->WatchRow(0);
    Pump();
    // The first drawing may allocate as it sets its texts, so it is done before the count is
    // taken.
    screen.Update(*client);
    const std::int64_t before = alloc::Allocations();
    for (int frame = 0; frame < 120; ++frame) {
        // The clock moves, so the client's time checks do run, but only by 119 * 0.004 = 0.476
        // seconds in all. That stays short of the report's next try, which would have to build a
        // request.
        client->Pump(now + frame * 0.004);
        screen.Update(*client);
    }
    EXPECT_EQ(alloc::Allocations() - before, 0);
}

// The queue keeps each stage's best and the last rounds, and says what it let go; a score over
// the game's longest round is never queued.
TEST_F(OnlineClientTest, TheQueueIsBoundedToEachStagesBestAndTheLastRounds) {
    Report(50, 0);
    Report(5000);
    for (std::int64_t score = 100; score < 100 + static_cast<std::int64_t>(ReportQueue::kLastRoundsKept) + 3; ++score)
        Report(score);
    EXPECT_TRUE(net.sent.empty());
    std::vector<std::int64_t> kept;
    for (const QueuedReport& r : StoredQueue()) kept.push_back(r.score);
    std::vector<std::int64_t> expected = {50, 5000};
    for (std::int64_t score = 103; score < 111; ++score) expected.push_back(score);
    EXPECT_EQ(kept, expected);
    for (const char* dropped : {"stage 2, 10.0 s", "stage 2, 10.1 s", "stage 2, 10.2 s"})
        EXPECT_NE(logged.find(std::string("the report of ") + dropped + " is dropped"), std::string::npos) << logged;
    EXPECT_EQ(reportAnswers.size(), 2u + ReportQueue::kLastRoundsKept + 3u) << "every report is answered";

    Report(kLongestReportedScore + 1, 1);
    EXPECT_EQ(StoredQueue().size(), expected.size()) << "a round over the longest reported is not queued";
    Report(kLongestReportedScore, 1);
    EXPECT_EQ(StoredQueue().back().score, kLongestReportedScore);
    EXPECT_EQ(StoredQueue().size(), expected.size()) << "the oldest of the latest rounds made room";
    EXPECT_NE(logged.find("the report of stage 2, 10.3 s is dropped"), std::string::npos) << logged;

    // A restart keeps the order they were made in: the oldest of the latest rounds goes first.
    Start();
    Report(111);
    EXPECT_EQ(client->WaitingReports().size(), expected.size());
    EXPECT_NE(logged.find("the report of stage 2, 10.4 s is dropped"), std::string::npos) << logged;
}

// A device keeps its account through anything but the server itself saying, twice and over a
// verified connection, that it does not know it; each account it then lets go is kept aside.
TEST_F(OnlineClientTest, TheDeviceRegistersAnewOnlyWhenTheServerTwiceSaysItDoesNotKnowTheAccount) {
    SignIn();
    const std::string account = store.entries[std::string(OnlineGameServices::kAccountName)];
    const std::string unknown = R"({"error": "unknown player or wrong secret"})";
    const std::string token = Json{{"token", "tok"}, {"expires_in", 86400}}.dump();
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> answers;  // to the sign-ins, in turn
        bool verified;
    };
    for (const Case& c : {
             Case{"a proxy's 401 page", {{401, "<html>401 Authorization Required</html>"}}, true},
             Case{"once, then known", {{401, unknown}, {200, token}}, true},
             Case{"once, then no answer", {{401, unknown}, {0, ""}}, true},
             Case{"once, then a proxy's page", {{401, unknown}, {401, "Unauthorized"}}, true},
             Case{"over a connection that is not verified", {{401, unknown}}, false},
         }) {
        SCOPED_TRACE(c.what);
        Start();
        net.verified = c.verified;
        client->Authenticate([](bool) {});
        Pump();
        for (const auto& [status, body] : c.answers) {
            ASSERT_EQ(net.NextPath(), "POST /v1/sessions");
            net.Answer(status, body);
            Pump();
            EXPECT_TRUE(net.sent.empty()) << "asked again only after a pause: " << net.NextPath();
            now += OnlineGameServices::kAskAgainSeconds;
            Pump();
        }
        EXPECT_TRUE(net.sent.empty()) << net.NextPath();
        EXPECT_EQ(client->PlayerId(), "17");
        EXPECT_EQ(store.entries[std::string(OnlineGameServices::kAccountName)], account);
        EXPECT_FALSE(store.entries.contains(OnlineGameServices::RefusedAccountName(1)));
    }
    net.verified = true;

    // Twice, in each of two runs: two new accounts, the old ones kept under their own numbers.
    std::vector<std::string> accounts = {account};
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        Start();
        client->Authenticate([this](bool ok) { signedIn = ok; });
        Pump();
        Reply(401, Json::parse(unknown));
        now += OnlineGameServices::kAskAgainSeconds;
        Pump();
        ASSERT_EQ(net.NextPath(), "POST /v1/sessions");
        Reply(401, Json::parse(unknown));
        ASSERT_EQ(net.NextPath(), "POST /v1/devices");
        Reply(201, {{"player_id", 17 + n}, {"secret", kSecret}});
        ASSERT_EQ(net.NextPath(), "POST /v1/sessions");
        Reply(200, Json::parse(token));
        EXPECT_TRUE(signedIn);
        EXPECT_EQ(client->PlayerId(), std::to_string(17 + n));
        accounts.push_back(store.entries[std::string(OnlineGameServices::kAccountName)]);
        for (int kept = 1; kept <= n; ++kept)
            EXPECT_EQ(Json::parse(store.entries[OnlineGameServices::RefusedAccountName(kept)])["player_id"], 16 + kept);
    }
}

}  // namespace
}  // namespace zorblent
