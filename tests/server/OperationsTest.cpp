// What an operator relies on, against the built server: health and Prometheus metrics on the admin
// address (and the health failing with the database), one JSON log line per event that never
// holds a token or a secret, and SIGTERM answering what is in flight before the program exits.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

#include "server/storage/Database.h"
#include "tests/server/RawHttp.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServerTestSupport.h"

namespace zorblent::server::test {
namespace {

using nlohmann::json;

// Rates far above what a test sends, so that no limit on an address or a player gets in the way of
// its requests.
const std::vector<std::string> kGenerous = {"--address-rate", "10000000", "--player-rate", "10000000"};

// Takes `flags` by value, so kGenerous stays as it is and each test adds to a copy of its own.
std::vector<std::string> With(std::vector<std::string> flags, const std::vector<std::string>& more) {
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
}

// The process id keeps test programs that run side by side out of each other's log, and `name`
// does the same for the backends within one program.
std::string LogPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("zorblent-server-log-" + std::to_string(::getpid()) + "-" + name + ".jsonl"))
        .string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Uses a connection of its own, closed on return. When no answer comes in 10 seconds the status is
// 0, so the caller's expectation fails instead of the test hanging.
RawAnswer Fetch(int port, const std::string& path) {
    RawConnection connection(port);
    connection.Send(RawGet(path));
    return connection.Read(10);
}

// Gives the whole request as text, so that a test can send it cut at any byte. Content-Length is
// the body's size in bytes and has to match what follows, since the server takes the end of the
// request from it.
std::string Report(const Account& account, const std::string& submissionId, const RealReplay& round) {
    const std::string body = ReportBody(submissionId, round);
    return "POST /v1/players/" + std::to_string(account.playerId) +
           "/scores HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + account.token +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class OperationsTest : public testing::TestWithParam<Backend> {};

TEST_P(OperationsTest, HealthMetricsAndTheLogOnTheAdminAddress) {
    const TestDatabase database = MakeTestDatabase(GetParam(), "operations");
    // An empty target means this backend cannot be had here; the test is skipped with the reason
    // before a server is started on it.
    if (database.target.empty()) GTEST_SKIP() << database.skipReason;
    const std::string log = LogPath(BackendName({GetParam(), 0}));
    // Port 0 lets the system pick a free port, so that runs do not collide; the one picked is read
    // from adminPort().
    auto server = std::make_unique<ServerProcess>(
        database.target, With(kGenerous, {"--admin-listen", "127.0.0.1:0", "--log-requests"}), log);
    ASSERT_GT(server->port(), 0);
    ASSERT_GT(server->adminPort(), 0);

    EXPECT_EQ(Fetch(server->adminPort(), "/healthz").status, 200);
    EXPECT_EQ(Fetch(server->port(), "/healthz").status, 404) << "the API's address serves no operator routes";
    EXPECT_EQ(Fetch(server->port(), "/metrics").status, 404);

    Client client(server->port());
    const Account account = NewAccount(client);
    // Two of the three answered requests that the metrics below count for this route; the held
    // connection makes the third.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Fetch(server->port(), "/v1/stages/3/top").status, 200);
    {
        RawConnection refused(server->port());
        // A header field of some 9000 bytes is refused with 431. It names the same path as the
        // requests above, yet it shows up under the refusals and not in the route's count, which
        // stays at 3.
        refused.Send("GET /v1/stages/3/top HTTP/1.1\r\nX-Big: " + std::string(9000, 'a') + "\r\n\r\n");
        EXPECT_EQ(refused.Read(5).status, 431);
    }
    {
        RawConnection reporter(server->port());
        const RealReplay round = RoundOnTicket(client, account, 2, 4);
        // A report may claim no more time than has passed since its ticket was issued, so the
        // round's length has to go by before it is sent.
        WaitTillPlayed(round);
        reporter.Send(Report(account, "ops-1", round));
        EXPECT_EQ(reporter.Read(10).status, 200);
    }

    // Declared in the test's own scope, not in a block like the two before, so that it is still
    // open when the metrics are fetched and the gauge of open connections has something to show.
    RawConnection held(server->port());
    held.Send(RawGet("/v1/stages/3/top"));
    EXPECT_EQ(held.Read(5).status, 200);
    const RawAnswer metrics = Fetch(server->adminPort(), "/metrics");
    ASSERT_EQ(metrics.status, 200);
    // Looking from position 0 only, rfind returns 0 just when the value begins with this text;
    // parameters may follow it.
    EXPECT_EQ(metrics.Header("content-type").rfind("text/plain; version=0.0.4", 0), 0u);
    const std::string& text = metrics.body;
    // The label holds the route's pattern and not the path asked for, so requests for stage 3 are
    // counted under {stage}.
    const std::string top = "route=\"GET /v1/stages/{stage}/top\"";
    // The counts are exact and follow from the requests above: 2 + 1 stage lists, one new account,
    // one report and one oversized header. A request added before the metrics are fetched may
    // change them.
    const struct {
        std::string series;
        double value;
    } expected[] = {
        {"zorblent_http_requests_total{" + top + ",status=\"200\"}", 3},
        {"zorblent_http_requests_total{route=\"POST /v1/devices\",status=\"201\"}", 1},
        {"zorblent_http_requests_total{route=\"POST /v1/players/{id}/scores\",status=\"200\"}", 1},
        {"zorblent_http_request_duration_seconds_count{" + top + "}", 3},
        {"zorblent_http_request_duration_seconds_bucket{" + top + ",le=\"+Inf\"}", 3},
        {"zorblent_http_refusals_total{reason=\"header_too_large\"}", 1},
        {"zorblent_http_refusals_total{reason=\"body_too_large\"}", 0},
        {"zorblent_replay_checks_total{outcome=\"accepted\"}", 1},
        {"zorblent_replay_checks_total{outcome=\"refused\"}", 0},
        {"zorblent_replay_queue_depth", 0},
        {"zorblent_database_errors_total", 0},
    };
    for (const auto& [series, value] : expected) EXPECT_EQ(MetricSample(text, series), value) << series << "\n" << text;
    EXPECT_GE(MetricSample(text, "zorblent_http_open_connections"), 1) << "a connection is held open";
    // Every line a comment or a sample of the text format.
    const std::regex sample(R"(^[a-z_]+(\{[a-z_]+="[^"]*"(,[a-z_]+="[^"]*")*\})? (-?[0-9.e+-]+|\+Inf)$)");
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(line.starts_with("# HELP ") || line.starts_with("# TYPE ") || std::regex_match(line, sample))
            << line;
    }

    if (GetParam() == Backend::Postgres) {
        // The database goes away under the running server: health says so, requests answer 503 and
        // the failures are counted and logged.
        auto admin = OpenDatabase("postgresql:///postgres")->Connect();
        // Cutting the prefix off the target leaves the database's name. PostgreSQL refuses to drop
        // a database that has sessions, and FORCE ends those the server holds; the command itself
        // runs from the "postgres" database, as none can be dropped from within.
        admin->Execute("DROP DATABASE " + database.target.substr(std::string("postgresql:///").size()) +
                       " WITH (FORCE)");
        EXPECT_EQ(Fetch(server->adminPort(), "/healthz").status, 503);
        EXPECT_EQ(Fetch(server->port(), "/v1/stages/3/top").status, 503);
        EXPECT_GE(MetricSample(Fetch(server->adminPort(), "/metrics").body, "zorblent_database_errors_total"), 1);
    }

    server->Terminate();
    EXPECT_EQ(server->WaitForExit(20), 0);
    // Read only after the program has exited, so that its last lines are in the file.
    const std::string written = ReadFile(log);
    std::istringstream logLines(written);
    int requests = 0, databaseErrors = 0;
    std::vector<std::string> messages;
    for (std::string line; std::getline(logLines, line);) {
        // With exceptions turned off, a line that is not JSON gives a discarded value, which is no
        // object, and the next check prints the line.
        const json entry = json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object()) << line;
        EXPECT_TRUE(entry["time"].is_string() && entry["level"].is_string() && entry["area"].is_string()) << line;
        if (entry["area"] == "request") {
            ++requests;
            EXPECT_TRUE(entry["route"].is_string() && entry["status"].is_number_integer() && entry["ms"].is_number())
                << line;
        } else {
            messages.push_back(entry.value("message", ""));
        }
        if (entry["area"] == "database" && entry["level"] == "error") ++databaseErrors;
    }
    // A floor, not an exact count: the two 404s, the three stage lists, the new account and the
    // report alone come to seven requests on the API's address.
    EXPECT_GE(requests, 6);
    // Has to stop the test when it fails, because back() below must not be called on an empty
    // vector.
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](auto& m) { return m.starts_with("started"); }));
    EXPECT_EQ(messages.back(), "stopped");
    if (GetParam() == Backend::Postgres) {
        EXPECT_GE(databaseErrors, 1);
    }
    // The token is looked for whole and also without its first 33 characters, so a log that cuts
    // off the front is caught too. "Bearer" would give away a logged Authorization header.
    for (const std::string& secret : {account.secret, account.token, account.token.substr(33), std::string("Bearer")}) {
        EXPECT_EQ(written.find(secret), std::string::npos) << "the log holds a secret or a token";
    }
    // A failed ASSERT returns before this line, which leaves the log on disk to be read.
    std::filesystem::remove(log);
}

INSTANTIATE_TEST_SUITE_P(Backends, OperationsTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// SIGTERM: the server stops taking connections and closes the idle ones at once, answers the
// report whose body is still arriving (and stores it), gives up on a request that never completes
// after the drain's deadline, and exits cleanly.
TEST(OperationsShutdownTest, SigtermAnswersAndStoresTheReportInFlight) {
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "sigterm");
    // Three seconds keep the wait for the stuck request well inside the limits of 15 and 10
    // seconds checked at the end.
    ServerProcess server(database.target, With(kGenerous, {"--drain-seconds", "3"}));
    ASSERT_GT(server.port(), 0);
    Client client(server.port());
    const Account account = NewAccount(client);
    const RealReplay round = RoundOnTicket(client, account, 3, 5);
    WaitTillPlayed(round);

    RawConnection idle(server.port());
    idle.Send(RawGet("/v1/stages/3/top"));
    ASSERT_EQ(idle.Read(5).status, 200);
    RawConnection stuck(server.port());
    // Promises 100 bytes of body and sends one, so this request stays incomplete until the server
    // gives up on it.
    stuck.Send("POST /v1/devices HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{");
    const std::string report = Report(account, "in-flight", round);
    RawConnection reporter(server.port());
    // All but the last byte: the report is in flight when the signal comes and can still be
    // completed afterwards.
    ASSERT_TRUE(reporter.Send(report.substr(0, report.size() - 1)));
    // Time for the server to take up these connections and read what was sent, so that the signal
    // finds the requests begun.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const auto terminated = std::chrono::steady_clock::now();
    server.Terminate();
    bool refused = false;
    // The signal is handled some time after it is sent, so new connections are tried until one is
    // refused: 300 tries 10 ms apart, about 3 seconds. Each one that succeeds is closed again at
    // once.
    for (int attempt = 0; attempt < 300 && !refused; ++attempt) {
        refused = !RawConnection(server.port()).connected();
        if (!refused) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(refused) << "still taking connections after SIGTERM";
    EXPECT_TRUE(idle.ClosedWithin(2)) << "an idle connection is closed at once";

    // The missing byte goes out only after new connections are refused, so the answer shows that
    // the drain still serves requests already begun.
    ASSERT_TRUE(reporter.Send(report.substr(report.size() - 1)));
    const RawAnswer answer = reporter.Read(5);
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.Header("connection"), "close");
    EXPECT_EQ(json::parse(answer.body, nullptr, false).value("submission_id", ""), "in-flight") << answer.body;

    EXPECT_EQ(server.WaitForExit(15), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - terminated, std::chrono::seconds(10)) << "the drain has a deadline";
    EXPECT_TRUE(stuck.ClosedWithin(2));
    // Opened after the server's exit, so the count comes from what it left in the database.
    ScoreStore store(OpenDatabase(database.target), 1);
    EXPECT_EQ(store.ReportCount(round.stage, account.playerId), 1) << "the answered report is stored";
}

}  // namespace
}  // namespace zorblent::server::test
