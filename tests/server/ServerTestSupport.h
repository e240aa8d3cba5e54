// What the score server's tests share: a fresh database of either kind, the server run in the
// test's process on a free loopback port with a clock the test moves, a small client, and real
// replays to report.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/api/Api.h"
#include "server/http/ApiService.h"
#include "server/http/HttpServer.h"
#include "server/storage/ScoreStore.h"

namespace zorblent::server::test {

enum class Backend { Sqlite, Postgres };
std::string BackendName(const testing::TestParamInfo<Backend>& info);

// A new, empty database: an SQLite file in a fresh temporary folder, or a PostgreSQL database made
// anew in the cluster that the PG* variables name (pg_virtualenv sets them). Empty when the
// backend is not available, with the reason in `skipReason`.
struct TestDatabase {
    std::string target;
    std::string skipReason;
};
TestDatabase MakeTestDatabase(Backend backend, const std::string& name);

struct Reply {
    int status = 0;  // 0: no answer (connection failed)
    nlohmann::json body;
    std::string raw;  // the body's bytes
    std::string contentType;
};

// Speaks to a server on 127.0.0.1. Against a ServerUnderTest it plays the game's part in round
// tickets as well: a score report that names no ticket is sent on one asked for first, as the game
// asks before its round (the replay then names it; the same round of the same player goes on the
// same ticket, as a resend does), and the server's clock is moved on by the round's time, as the
// round would take; a replay served back names the made round's placeholder ticket again. Reports
// that name a ticket are sent as they are.
class Client {
public:
    explicit Client(int port);
    Reply Get(const std::string& path, const std::string& token = "");
    Reply Send(const std::string& method, const std::string& path, const std::string& body,
               const std::string& token = "");

private:
    std::string OnTicket(const std::string& path, const std::string& body, const std::string& token);

    int m_port;
    httplib::Client m_client;
};

struct Account {
    std::int64_t playerId = 0;
    std::string secret;
    std::string token;
};
// Of the replies to reports racing for one thing, how many were taken (200); every other must be
// refused with 422 and `refusal`.
int TakenOfRacing(const std::vector<Reply>& replies, const std::string& refusal);

// Where the player reports scores.
std::string ScoresPath(const Account& account);

// Registers a device and signs it in; fails the test when either step fails.
Account NewAccount(Client& client);
std::string ReportBody(const std::string& submissionId, int stage, std::int64_t score, const std::string& replay);

// The seed of every round ticket the test's server issues (ServerUnderTest), unless a test says
// otherwise, so that the rounds made once per process (MadeReplay) are played on it. It is the
// seed the headless host's rounds start from without a ticket, so the rounds are the same ones.
inline constexpr std::int64_t kTestTicketSeed = 3;

struct Ticket {
    std::string id;
    std::int64_t seed = 0;
};
// Asks the server for a round ticket on `stage`; fails the test when it is not given.
Ticket NewTicket(Client& client, const Account& account, int stage);
// The replay file naming `ticketId` in place of the ticket it names (a round played on a ticket).
std::vector<std::uint8_t> WithTicket(std::vector<std::uint8_t> file, const std::string& ticketId);
// A report of the replay's own stage and score, played on the ticket.
std::string TicketedReportBody(const std::string& submissionId, const struct RealReplay& replay,
                               const std::string& ticketId);

// A real round's replay: autoplayed on `stage` until the bot misses on purpose after `missAfter`
// seconds, optionally with slow motion from 2 to 4 s. Each is made once per test process and kept.
// Variant 0 is the round itself; every other variant is another real round (its frames a little
// longer) of the same score, for players who tie: the server takes a round from one player only.
// Each is played on a round ticket of kTestTicketSeed (WithTicket names the ticket a server issued).
struct RealReplay {
    int stage = 0;
    std::int64_t score = 0;  // the round's time in tenths, as the game reports it
    std::vector<std::uint8_t> file;
    std::string base64;
    // A round played on a ticket a server issued (RoundOnTicket): its id, which its report names,
    // and when (steady clock, seconds) as much time as the round claims has passed since it was
    // issued, before which the server would not rank it.
    std::string ticket = {};
    double playedBy = 0.0;
};
const RealReplay& MadeReplay(int stage, int missAfter, bool slowMotion = false, int variant = 0);
// A report of the replay's own stage and score (on its ticket, when it has one).
std::string ReportBody(const std::string& submissionId, const RealReplay& replay);

// The sample of `name{labels}` in a Prometheus metrics text, or -1 when it has none.
double MetricSample(const std::string& metrics, const std::string& series);
// A real round, as MadeReplay's, played as the game plays one against a server of its own clock
// (a ServerProcess): on a ticket asked for first, from its seed. Fails the test when no ticket is
// given.
RealReplay RoundOnTicket(Client& client, const Account& account, int stage, int missAfter);
// Waits until the server will take the round's time: as long as the round since its ticket.
void WaitTillPlayed(const RealReplay& round);

class ServerUnderTest {
public:
    explicit ServerUnderTest(const std::string& target, ApiSettings settings = Generous(), HttpLimits limits = {});
    ~ServerUnderTest();
    static ApiSettings Generous();

    int port() const { return m_port; }
    ScoreStore& store() { return m_store; }
    ReplayPool& replays() { return m_replays; }
    void AdvanceClock(std::int64_t milliseconds) { m_now += milliseconds; }
    std::int64_t Now() const { return m_now; }
    // The seed of the tickets issued from now on.
    void SetTicketSeed(std::int64_t seed) { m_seed = seed; }

private:
    std::atomic<std::int64_t> m_now{1'800'000'000'000};
    std::atomic<std::int64_t> m_seed{kTestTicketSeed};
    ScoreStore m_store;
    ReplayPool m_replays;
    Api m_api;
    ApiService m_service;
    HttpServer m_http;
    int m_port = -1;
};

// A server on a fresh database of the test's backend (skipped where that backend is missing), and
// a client of it.
class ServerOnBackend : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        m_database = MakeTestDatabase(GetParam(), testing::UnitTest::GetInstance()->current_test_info()->name());
        if (m_database.target.empty()) GTEST_SKIP() << m_database.skipReason;
        m_server = std::make_unique<ServerUnderTest>(m_database.target);
        m_client = std::make_unique<Client>(m_server->port());
    }

    TestDatabase m_database;
    std::unique_ptr<ServerUnderTest> m_server;
    std::unique_ptr<Client> m_client;
};

}  // namespace zorblent::server::test
