// The online client end to end, with the desktop's transport, against the built zorblent-server
// on 127.0.0.1: sign-in, a report with its replay, the board, names and achievements; and the
// queue: reports made with the server down are all on the board, once each, after it comes back,
// across a restart of the game; and a run one game reported, watched from another's board.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "engine/services/online/OnlineGameServices.h"
#include "engine/storage/FolderByteStore.h"
#include "hosts/desktop/CurlTransport.h"
#include "replay/EndState.h"
#include "replay/ReplayCheck.h"
#include "server/storage/ScoreStore.h"
#include "tests/round/ScriptedAudio.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/RealRound.h"
#include "tests/support/ShippedReplayAssets.h"
#include "watching/ReplayViewer.h"

namespace zorblent {
namespace {

namespace fs = std::filesystem;
using server::test::ServerProcess;

using server::test::RealReplay;
using server::test::WaitTillPlayed;

// Steady clock, so a change of the wall clock can't stretch or cut short a deadline. Its zero
// point means nothing; only differences between two calls do.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One game's client: its own data folder, a transport to the server's port.
struct Game {
    Game(const fs::path& data, int port, const BuildSettings& settings, const std::string& name,
         decltype(OnlineOptions::watch) watch = nullptr)
        : store(data.string()), transport(Transport(port)) {
        OnlineOptions options;
        options.playerName = name;
        // The replay of the round played that scored `score` on `stage`, as a host's kept replays give it.
        options.replays = [this](int stage, std::int64_t score) {
            // `played` is searched when the client asks, not when the lambda is made, so rounds
            // that PlayOnTicket adds later are found. The lambda holds `this`, so a Game has to
            // stay where it was built.
            for (const RealReplay& round : played)
                if (round.stage == stage && round.score == score)
                    return std::string(round.file.begin(), round.file.end());
            // No round matches: the empty string says there is no replay to send with the report.
            return std::string();
        };
        options.watch = std::move(watch);
        client = std::make_unique<OnlineGameServices>(*transport, store, answers, settings, std::move(options));
        // Load comes before the first Pump. On a data folder an earlier Game used, it brings the
        // waiting reports back, which the restart test counts before signing in.
        EXPECT_TRUE(client->Load().empty());
    }
    // Pumps, as frames would, until `done` holds; at most ten seconds.
    template <typename Done>
    bool PumpUntil(Done done) {
        // `done` is checked before each pump and once more at the end, so it runs at least twice
        // and must bear repeating. A condition that already holds costs no pump, and one met by
        // the very last pump still counts.
        const double end = Seconds() + 10.0;
        while (!done() && Seconds() < end) {
            client->Pump(Seconds());
            answers.Drain();
            // Leaves the server process time to answer instead of spinning; ten seconds allow at
            // most about 2000 turns.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    bool Authenticate() {
        // Three states: -1 while no answer has come, 0 for a refusal, 1 for success. A timeout and
        // a refusal both come out as false.
        int result = -1;
        client->Authenticate([&](bool ok) { result = ok ? 1 : 0; });
        return PumpUntil([&] { return result >= 0; }) && result == 1;
    }
    // A real round, as the game plays one: on the ticket it asked for ahead, from the ticket's seed
    // (the server ranks a time only after playing its replay from there).
    RealReplay PlayOnTicket(int stage, int missAfter) {
        std::optional<HeldTicket> ticket;
        // Taken before the ticket is asked for; the moment the round could have ended is counted
        // from here.
        const double asked = Seconds();
        PumpUntil([&] {
            // Asks again on each turn until a ticket is there. Once one is held both calls are
            // skipped; otherwise the closing check in PumpUntil would take a second ticket and
            // replace the first.
            if (!ticket) client->AskTicketAhead(stage);
            if (!ticket) ticket = client->TakeTicket(stage);
            return ticket.has_value();
        });
        EXPECT_TRUE(ticket) << "no round ticket came";
        // ASSERT can't be used in a function that returns a value, so the failure is recorded
        // above and an empty round is returned here.
        if (!ticket) return {};
        // A larger missAfter gives a longer round and so a higher score: the restart test counts
        // on 5 ranking above 3.
        const Recorded round = RealRound().Play(static_cast<Difficulty>(stage), static_cast<float>(missAfter), false,
                                                HeadlessHost::kDefaultDelta, ticket->seed);
        const std::string id(ticket->id);
        // The ticket's id goes into the file before it is kept, so the bytes in `played` are the
        // ones reported and later downloaded.
        std::vector<std::uint8_t> file = server::test::WithTicket(round.file, id);
        const std::int64_t score = ScoreFromSeconds(round.end.lastTime);
        // Scores are tenths of a second, so the last field is when a player starting at `asked`
        // would have finished: a score of 57 gives asked + 5.7 seconds.
        played.push_back({stage, score, file, "", id, asked + static_cast<double>(score) / 10.0});
        return played.back();
    }
    // Gives 1 when the server took the report, 0 when it was refused or could not be delivered,
    // and -1 when no answer came in time. A 0 alone doesn't tell whether the report still waits;
    // WaitingReports does.
    int Report(const RealReplay& round, const BuildSettings& settings) {
        int result = -1;
        client->ReportScore(round.score, settings.leaderboardIds[static_cast<std::size_t>(round.stage)],
                            [&](bool ok) { result = ok ? 1 : 0; });
        PumpUntil([&] { return result >= 0; });
        return result;
    }

    // Static because it runs in the constructor's initializer list, before the Game is complete.
    static std::unique_ptr<CurlTransport> Transport(int port) {
        std::string error;
        auto transport = CurlTransport::Open("http://127.0.0.1:" + std::to_string(port), &error);
        EXPECT_TRUE(transport) << error;
        return transport;
    }

    // The client is built on the store, the transport and the answer queue, so they are declared
    // before it: members are destroyed in reverse order, and the client goes first.
    FolderByteStore store;
    std::unique_ptr<CurlTransport> transport;
    AnswerQueue answers;
    std::unique_ptr<OnlineGameServices> client;
    std::vector<RealReplay> played;
};

// Each test gets an empty folder, a new database in it and a server of its own. StartServer may be
// called again in a test to bring a server back on the same database.
class OnlineServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("zorblent-online-test-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder under the same name; its scores would
        // spoil the counts.
        fs::remove_all(folder);
        fs::create_directories(folder);
        database = (folder / "scores.sqlite").string();
        for (int i = 0; i < BuildSettings::kStages; ++i) {
            settings.leaderboardIds[static_cast<std::size_t>(i)] = "board" + std::to_string(i);
            settings.achievementIds[static_cast<std::size_t>(i)] = "achievement" + std::to_string(i);
        }
        StartServer();
    }
    void TearDown() override {
        // The server goes before the folder that holds its database.
        serverProcess.reset();
        fs::remove_all(folder);
    }
    void StartServer() {
        // The new process is started before the assignment destroys the old one, so a test that
        // restarts the server calls Kill first. The port may change, so Games built earlier don't
        // reach the new server.
        serverProcess = std::make_unique<ServerProcess>(database, std::vector<std::string>{});
        ASSERT_GT(serverProcess->port(), 0) << "the server did not start";
    }

    fs::path folder;
    std::string database;
    BuildSettings settings;
    std::unique_ptr<ServerProcess> serverProcess;
};

TEST_F(OnlineServerTest, AGameSignsInReportsWithItsReplayAndReadsTheBoardNamesAndAchievements) {
    Game game(folder / "a", serverProcess->port(), settings, "Ada");
    ASSERT_TRUE(game.Authenticate());
    const RealReplay round = game.PlayOnTicket(2, 3);
    // The round was simulated rather than played in real time, so its own length has to pass
    // before it is reported.
    WaitTillPlayed(round);
    EXPECT_EQ(game.Report(round, settings), 1);
    // A time no kept replay reaches is refused for good: the queue lets it go.
    EXPECT_EQ(game.Report(RealReplay{2, round.score + 100, {}, ""}, settings), 0);
    EXPECT_TRUE(game.client->WaitingReports().empty());

    std::vector<LeaderboardScore> rows;
    // A flag of its own, since an empty board is an answer too and would leave `rows` just as it
    // was.
    bool answered = false;
    game.client->LoadScores("board2", ScoresRequest{},
                            [&](std::string_view, ScoresStatus status, std::span<const LeaderboardScore> got) {
                                EXPECT_EQ(status, ScoresStatus::Success);
                                // Copied out of the span, because the rows are read after the
                                // callback has returned.
                                rows.assign(got.begin(), got.end());
                                answered = true;
                            });
    ASSERT_TRUE(game.PumpUntil([&] { return answered; }));
    // Fatal, since rows[0] is read from here on.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].userId, game.client->PlayerId());
    EXPECT_EQ(rows[0].value, round.score);

    // The name is set right after the sign-in; the profiles answer asks the server itself.
    std::string name;
    // The name may reach the server after the first query, so each turn asks afresh and waits for
    // that answer in a pump loop of its own. On failure the last name seen is printed.
    ASSERT_TRUE(game.PumpUntil([&] {
        // Through a number and back: an id that doesn't start with digits throws here.
        std::string ids[] = {std::to_string(std::stoll(rows[0].userId))};
        bool done = false;
        game.client->LoadUsers(ids, [&](std::span<const UserProfile> p) {
            if (!p.empty()) name = p[0].displayName;
            done = true;
        });
        game.PumpUntil([&] { return done; });
        return name == "Ada";
    })) << name;

    int unlocked = -1;
    game.client->ReportProgress("achievement4", 100.0, [&](bool ok) { unlocked = ok; });
    ASSERT_TRUE(game.PumpUntil([&] { return unlocked >= 0; }));
    EXPECT_EQ(unlocked, 1);
    game.client->ShowAchievements();
    ASSERT_TRUE(game.PumpUntil([&] { return game.client->Contents() == ServicesContents::Ready; }));
    // Index 4 is the "achievement4" that SetUp named and the report above unlocked; index 0 was
    // not reported.
    EXPECT_TRUE(game.client->Unlocked(4));
    EXPECT_FALSE(game.client->Unlocked(0));
}

TEST_F(OnlineServerTest, ReportsMadeWithTheServerDownAreOnTheBoardOnceEachAfterItComesBackAcrossARestart) {
    std::string ada, bo;
    // The rounds are played on tickets the games asked for while the server was there.
    std::map<std::pair<int, int>, RealReplay> rounds;
    // The map's [] would quietly add an empty round for a key that was not played, so the pairs
    // asked for must match those stored below.
    const auto Round = [&](int stage, int missAfter) -> const RealReplay& { return rounds[{stage, missAfter}]; };
    {
        Game a(folder / "a", serverProcess->port(), settings, "Ada");
        Game b(folder / "b", serverProcess->port(), settings, "Bo");
        ASSERT_TRUE(a.Authenticate());
        ASSERT_TRUE(b.Authenticate());
        ada = a.client->PlayerId();
        bo = b.client->PlayerId();
        rounds[{0, 3}] = a.PlayOnTicket(0, 3);
        rounds[{1, 4}] = a.PlayOnTicket(1, 4);
        rounds[{0, 5}] = b.PlayOnTicket(0, 5);
        // After the tickets are in hand and before the first report, so all three reports have to
        // wait.
        serverProcess->Kill();
        // 0 means not delivered; that the report is kept is what the two counts below check.
        EXPECT_EQ(a.Report(Round(0, 3), settings), 0);
        EXPECT_EQ(a.Report(Round(1, 4), settings), 0);
        EXPECT_EQ(b.Report(Round(0, 5), settings), 0);
        EXPECT_EQ(a.client->WaitingReports().size(), 2u);
        EXPECT_EQ(b.client->WaitingReports().size(), 1u);
    }  // both games close with their reports waiting

    // Done while the server is still down: the new games send their queues by themselves as soon
    // as they are pumped, and by then each round's length must have passed.
    for (const auto& [made, round] : rounds) WaitTillPlayed(round);
    StartServer();
    {
        Game a(folder / "a", serverProcess->port(), settings, "Ada");
        Game b(folder / "b", serverProcess->port(), settings, "Bo");
        // Counted before signing in, so these reports can only come from the data folder.
        ASSERT_EQ(a.client->WaitingReports().size(), 2u);
        ASSERT_TRUE(a.Authenticate());
        ASSERT_TRUE(b.Authenticate());
        // No report is made again here; pumping alone has to empty the queue.
        ASSERT_TRUE(a.PumpUntil([&] { return a.client->WaitingReports().empty(); }));
        ASSERT_TRUE(b.PumpUntil([&] { return b.client->WaitingReports().empty(); }));
        EXPECT_EQ(a.client->PlayerId(), ada) << "the same account after the restart";
    }
    // The database is opened directly next, so the server must be done with it.
    serverProcess->Kill();

    server::ScoreStore store(server::OpenDatabase(database), 1);
    // The limit of 10 is well above the rows expected, so a surplus one would show.
    const std::vector<server::BoardEntry> stage0 = store.Top(0, 10), stage1 = store.Top(1, 10);
    ASSERT_EQ(stage0.size(), 2u);
    // Highest score first: Bo's round with missAfter 5 outlasts Ada's with 3.
    EXPECT_EQ(std::to_string(stage0[0].playerId), bo);
    EXPECT_EQ(stage0[0].score, Round(0, 5).score);
    EXPECT_EQ(std::to_string(stage0[1].playerId), ada);
    EXPECT_EQ(stage0[1].score, Round(0, 3).score);
    ASSERT_EQ(stage1.size(), 1u);
    EXPECT_EQ(stage1[0].score, Round(1, 4).score);
    // Counts the stored reports themselves, since one sent twice need not show up as a second row
    // on the board.
    EXPECT_EQ(store.ReportCount(0, std::stoll(ada)), 1);
    EXPECT_EQ(store.ReportCount(1, std::stoll(ada)), 1);
    EXPECT_EQ(store.ReportCount(0, std::stoll(bo)), 1);
}

// Finds no font under any name: the viewer is checked here by the state of its game, not by what
// it would draw.
class NoFonts final : public Fonts {
public:
    const Font* Find(std::string_view) const override { return nullptr; }
};

// A top run on one game's board, reported by another, is downloaded and watched to its end: the
// round the viewer plays is the reported one, to the reported time.
TEST_F(OnlineServerTest, AGameWatchesTheRunAnotherReportedFromTheBoard) {
    // Outlives Ada's Game, so the download can be compared with it after she has gone.
    RealReplay round;
    {
        Game ada(folder / "a", serverProcess->port(), settings, "Ada");
        ASSERT_TRUE(ada.Authenticate());
        round = ada.PlayOnTicket(1, 5);
        WaitTillPlayed(round);
        ASSERT_EQ(ada.Report(round, settings), 1);
    }
    NoFonts fonts;
    ScriptedAudio audio;
    ReplayViewer viewer(ShippedReplayAssets(), fonts, audio);
    std::vector<std::uint8_t> watched;
    std::function<void()> leave;
    // The callback writes to `viewer`, `watched` and `leave`, so they are declared before `bo` and
    // outlive it.
    Game bo(folder / "b", serverProcess->port(), settings, "Bo",
            [&](std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* error) {
                watched.assign(replay.begin(), replay.end());
                leave = std::move(onLeft);
                return viewer.Start(replay, error);
            });
    ASSERT_TRUE(bo.Authenticate());
    bo.client->ShowLeaderboard("board1");
    ASSERT_TRUE(bo.PumpUntil([&] { return bo.client->Contents() == ServicesContents::Ready; }));
    ASSERT_EQ(bo.client->BoardRows().size(), 1u);
    ASSERT_TRUE(bo.client->BoardRows()[0].watchable);
    bo.client->WatchRow(0);
    // The bytes arriving in the callback mark the end of the download.
    ASSERT_TRUE(bo.PumpUntil([&] { return !watched.empty(); }));
    EXPECT_EQ(watched, round.file);
    EXPECT_EQ(bo.client->Notice(), "");

    // At most 3600 frames, a minute of play at 60 a second, so a viewer that doesn't end fails the
    // check below instead of hanging.
    for (int frame = 0; frame < 60 * 60 && !viewer.Ended(); ++frame) {
        FrameInput input;
        input.unscaledDeltaTime = 1.0f / 60.0f;
        viewer.Advance(input);
        // The scripted audio has no clock of its own; it moves by the same step as the viewer to
        // keep the music and the round together.
        audio.Advance(input.unscaledDeltaTime);
    }
    ASSERT_TRUE(viewer.Ended());
    EXPECT_EQ(viewer.Problem(), "");
    // Plays the same bytes a second time without the viewer; equal digests mean that stepping
    // frame by frame reached the same end state.
    const ReplayVerdict played = PlayReplay(watched, ShippedReplayAssets());
    EXPECT_EQ(Digest(EndStateOf(viewer.game())), played.digest);
    // The cast drops the fraction: 5.37 seconds becomes 53.7 and then 53.
    EXPECT_EQ(static_cast<std::int64_t>(played.timeReached * 10.0f), round.score) << played.timeReached;
    // Calling an empty std::function would throw, so this check is fatal.
    ASSERT_TRUE(leave);
    leave();
    EXPECT_EQ(bo.client->OpenScreen(), ServicesScreen::Leaderboard) << "the board is there again";
}

// The web page may be served from another origin than the server: the browser's preflight and
// the answers themselves say any origin may read them.
TEST_F(OnlineServerTest, APageOfAnotherOriginMayCallTheApi) {
    // A bare HTTP client, so that the request headers are the ones a browser would send.
    httplib::Client http("127.0.0.1", serverProcess->port());
    const httplib::Headers origin = {{"Origin", "https://game.example"},
                                     {"Access-Control-Request-Method", "POST"},
                                     {"Access-Control-Request-Headers", "authorization, content-type"}};
    // Browsers send a preflight without the player's token, so it has to succeed unsigned, and
    // here even for a player the new database doesn't have.
    const auto preflight = http.Options("/v1/players/1/scores", origin);
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"), std::string::npos);
    // The unknown route is there because error answers need the header too: without it a page
    // can't read even the status.
    for (const char* path : {"/v1/stages/0/top", "/v1/no-such-route"}) {
        const auto answer = http.Get(path, origin);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), "*") << path << " " << answer->status;
    }
}

}  // namespace
}  // namespace zorblent
