// What the HTTP front refuses on its own, and how: each limit answered with its status, by the
// built server on 127.0.0.1, to requests written by hand on raw sockets (cut, dribbled, oversized,
// ambiguous, pipelined, half-closed), and the replay checkers' queue answered 503 while reads go on.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "tests/server/RawHttp.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServerTestSupport.h"

namespace zorblent::server::test {
namespace {

// The header block never gets its closing blank line, so the request stays incomplete and one of
// the two 1 s timeouts has to end the connection. Afterwards the store is dumped to show that the
// half-sent registration left nothing behind.
TEST(HttpLimitsTest, AClientThatNeverFinishesItsRequestIsCutOff) {
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "slow-client");
    HttpLimits limits;
    limits.headerTimeoutSeconds = 1;
    limits.idleTimeoutSeconds = 1;
    ServerUnderTest server(database.target, ServerUnderTest::Generous(), limits);

    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string partial = "POST /v1/devices HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    ASSERT_EQ(send(sock, partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));

    // The test's own bound: well past the server's timeout.
    timeval wait{8, 0};
    // This bound applies to each recv, not to the loop as a whole. When it runs out recv returns
    // -1, while an orderly close by the server returns 0; the check on got tells the two apart.
    // Without it, a server that kept the connection open would hang the test.
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[512];
    const auto start = std::chrono::steady_clock::now();
    ssize_t got = 0;
    // Anything the server sends before closing is read and dropped; only the value that ends the
    // loop matters.
    while ((got = recv(sock, buffer, sizeof buffer, 0)) > 0) {
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    close(sock);
    EXPECT_EQ(got, 0) << "the server should close the connection, not leave it open";
    EXPECT_LT(waited, std::chrono::seconds(8));
    EXPECT_TRUE(server.store().Dump().starts_with("--\n")) << "no player was registered";
}

// The value of --address-connections has to stay last: the idle test copies this list and
// overwrites back(). The two rates are set high so that the tests run into the limit they are
// after and not into rate limiting.
const std::vector<std::string> kQuickTimeouts = {"--header-timeout",      "1",        "--idle-timeout", "1",
                                                 "--address-rate",        "10000000", "--player-rate",  "10000000",
                                                 "--address-connections", "64"};

// Each line in fields must bring its own "\r\n", as only the blank line that ends the header is
// added here. No Content-Length is worked out from body, which lets a case declare a false one,
// two of them, or none.
std::string Post(const std::string& path, const std::string& fields, const std::string& body = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + fields + "\r\n" +
           body;
}

struct LimitCase {
    const char* what;
    std::vector<std::string> pieces;  // sent one after another, `pause` seconds apart
    double pause;
    int status;
};

// One string per byte, so that the sending loop pauses after each. The header case is 48 bytes
// long and would take 7.2 s at 0.15 s a byte, so its 1 s deadline passes after about seven of
// them.
std::vector<std::string> Dribbled(const std::string& text) {
    std::vector<std::string> bytes;
    for (char c : text) bytes.emplace_back(1, c);
    return bytes;
}

TEST(HttpLimitsTest, EachLimitIsAnsweredWithItsStatusAndTheConnectionClosed) {
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "limits");
    ServerProcess server(database.target, kQuickTimeouts);
    ASSERT_GT(server.port(), 0);
    // Chunk sizes are hexadecimal: "1000" announces the 4096 bytes that follow. The case sends two
    // such chunks and never the closing chunk of size 0, so the 413 has to come while the body is
    // still open.
    const std::string chunk = "1000\r\n" + std::string(4096, 'a') + "\r\n";
    const LimitCase cases[] = {
        // A byte every 0.15 s: each read is quick, the whole header is not (the deadline is 1 s).
        {"a header dribbled past its deadline", Dribbled("GET /v1/stages/0/top HTTP/1.1\r\nHost: x\r\nX-S: abc"), 0.15,
         408},
        {"a header line of 10 KB",
         {"GET /v1/stages/0/top HTTP/1.1\r\nX-Big: " + std::string(10000, 'a') + "\r\n\r\n"},
         0,
         431},
        {"100 header fields",
         {[] {
             std::string request = "GET /v1/stages/0/top HTTP/1.1\r\n";
             // The fields come to only 990 bytes in all (ten of 9 bytes, ninety of 10), far less
             // than the 10 KB line of the case above, so it is their number that is refused and
             // not their size.
             for (int i = 0; i < 100; ++i) request += "X-N" + std::to_string(i) + ": 1\r\n";
             return request + "\r\n";
         }()},
         0,
         431},
        {"a report declaring a terabyte", {Post("/v1/players/1/scores", "Content-Length: 1000000000000\r\n")}, 0, 413},
        {"a sign-in declaring more than 4096 bytes, its body not sent",
         {Post("/v1/sessions", "Content-Length: 5000\r\n")},
         0,
         413},
        {"a chunked body past its cap, still arriving",
         {Post("/v1/devices", "Transfer-Encoding: chunked\r\n"), chunk, chunk},
         0.05,
         413},
        {"two Content-Lengths that differ",
         {Post("/v1/devices", "Content-Length: 5\r\nContent-Length: 0\r\n", "{}   ")},
         0,
         400},
        {"two equal Content-Lengths",
         {Post("/v1/devices", "Content-Length: 2\r\nContent-Length: 2\r\n", "{}")},
         0,
         400},
        {"a Content-Length list", {Post("/v1/devices", "Content-Length: 2, 2\r\n", "{}")}, 0, 400},
        {"Content-Length beside chunked",
         {Post("/v1/devices", "Content-Length: 7\r\nTransfer-Encoding: chunked\r\n", "2\r\n{}\r\n0\r\n\r\n")},
         0,
         400},
        {"a transfer coding other than chunked", {Post("/v1/devices", "Transfer-Encoding: gzip\r\n", "{}")}, 0, 501},
        {"not HTTP at all", {"HELLO\r\n\r\n"}, 0, 400},
    };
    // Every case gets a connection of its own but shares the one server, so a case that upset the
    // server would show in those after it.
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server.port());
        ASSERT_TRUE(connection.connected());
        for (const std::string& piece : c.pieces) {
            // Once the server has answered, the rest may be refused by a closed socket: that is fine.
            if (!connection.Send(piece)) break;
            if (c.pause > 0) std::this_thread::sleep_for(std::chrono::duration<double>(c.pause));
        }
        const RawAnswer answer = connection.Read(5);
        EXPECT_EQ(answer.status, c.status) << answer.body;
        EXPECT_EQ(answer.Header("connection"), "close");
        // The empty default makes an answer without an "error" field fail just like one whose text
        // is empty.
        EXPECT_FALSE(nlohmann::json::parse(answer.body, nullptr, false).value("error", "").empty()) << answer.body;
        EXPECT_TRUE(connection.ClosedWithin(5));
    }
    // Nothing refused reached the API.
    RawConnection check(server.port());
    // Several of the refused requests were posts to /v1/devices. Had one of them registered a
    // player under id 1, its profile would be listed here.
    check.Send(RawGet("/v1/profiles?ids=1"));
    const RawAnswer profiles = check.Read(5);
    EXPECT_EQ(profiles.status, 200);
    EXPECT_EQ(nlohmann::json::parse(profiles.body, nullptr, false)["profiles"].size(), 0u) << profiles.body;
}

TEST(HttpLimitsTest, PipelinedRequestsAreAnsweredInOrderAndAHalfClosedClientGetsItsAnswers) {
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "pipelined");
    ServerProcess server(database.target, kQuickTimeouts);
    ASSERT_GT(server.port(), 0);
    // The requests cycle through five stages and each answer names its stage, which ties it to its
    // place in the order: answer 7 must be for stage 2.
    constexpr int kRequests = 200;
    RawConnection connection(server.port());
    std::string all;
    for (int i = 0; i < kRequests; ++i) all += RawGet("/v1/stages/" + std::to_string(i % 5) + "/top");
    // Sent in one go and then the sending side closed: every answer is still due.
    ASSERT_TRUE(connection.Send(all));
    // The server now sees the end of the input with answers still to write, and must not take that
    // for a client that has gone.
    connection.ShutdownWrite();
    for (int i = 0; i < kRequests; ++i) {
        const RawAnswer answer = connection.Read(5);
        // A missing answer ends the test here; going on could cost a 5 s wait for each of the 200.
        ASSERT_EQ(answer.status, 200) << "answer " << i;
        EXPECT_EQ(nlohmann::json::parse(answer.body)["stage"], i % 5) << "answer " << i << " out of order";
    }
    EXPECT_TRUE(connection.ClosedWithin(5));
}

TEST(HttpLimitsTest, AnIdleConnectionIsClosedAndAnAddressHoldsOnlyItsShareOfConnections) {
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "idle");
    std::vector<std::string> flags = kQuickTimeouts;
    flags.back() = "4";  // --address-connections
    ServerProcess server(database.target, flags);
    ASSERT_GT(server.port(), 0);
    {
        // The block ends this connection before the next part, so that it does not take one of the
        // four places counted there.
        RawConnection kept(server.port());
        kept.Send(RawGet("/v1/stages/1/top"));
        EXPECT_EQ(kept.Read(5).status, 200);
        // Nothing was asked a second time, and half a second is less than the 1 s idle timeout, so
        // the connection should be silent here and closed only later.
        EXPECT_NE(kept.Read(0.5).status, 200) << "no second answer";
        EXPECT_TRUE(kept.ClosedWithin(5)) << "kept alive past the idle timeout";
    }
    std::vector<std::unique_ptr<RawConnection>> held;
    // Reading each answer makes sure the server has taken the connection before the next one is
    // opened. The four then sit idle, so the fifth has to arrive within their 1 s idle timeout, or
    // places would already be free.
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawConnection>(server.port()));
        held.back()->Send(RawGet("/v1/stages/0/top"));
        EXPECT_EQ(held.back()->Read(5).status, 200);
    }
    // No request is sent on this one: the refusal has to come for the connection itself.
    RawConnection fifth(server.port());
    const RawAnswer refused = fifth.Read(5);
    EXPECT_EQ(refused.status, 503);
    EXPECT_FALSE(refused.Header("retry-after").empty());
    EXPECT_TRUE(fifth.ClosedWithin(5));
    // Destroying the last connection gives up one place while the other three are still held.
    held.pop_back();
    // The freed place is taken again (the server notices the close at once, but give it a moment).
    int status = 0;
    // Up to 50 tries with 20 ms between them, about a second of pauses; the first 200 ends the
    // loop.
    for (int attempt = 0; attempt < 50 && status != 200; ++attempt) {
        RawConnection again(server.port());
        again.Send(RawGet("/v1/stages/0/top"));
        status = again.Read(5).status;
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(status, 200);
}

// Many idle connections cost a socket each, not a thread: a request on one more is answered.
TEST(HttpLimitsTest, AThousandIdleConnectionsDoNotHoldUpARequest) {
    constexpr int kIdle = 1000;
    rlimit limit{};
    // The soft limit is raised to the hard one before the server is started, since a new process
    // inherits the limits of the one that starts it. The margin of 200 covers descriptors other
    // than the idle sockets, so a limit below 1200 skips the test.
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < kIdle + 200) GTEST_SKIP() << "the descriptor limit is " << limit.rlim_cur;
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "idle-many");
    // With four threads, a server that gave each connection a thread would be used up by the first
    // four. The connection cap of 5000 keeps the 1001 connections, all from one address, from
    // being refused for their number.
    ServerProcess server(database.target, {"--address-connections", "5000", "--threads", "4"});
    ASSERT_GT(server.port(), 0);
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < kIdle; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(idle.back()->connected()) << i;
        // Even ones send a request line and no end of header; odd ones send nothing at all, so
        // both kinds of waiting are covered, 500 of each.
        if (i % 2 == 0) idle.back()->Send("GET /v1/stages/0/top HTTP/1.1\r\n");  // half of them mid-header
    }
    RawConnection honest(server.port());
    honest.Send(RawGet("/v1/stages/0/top"));
    EXPECT_EQ(honest.Read(5).status, 200);
}

// The length is taken from the body itself, so unlike the cases above these requests are well
// formed.
std::string AuthorizedPost(const std::string& path, const std::string& token, const std::string& body) {
    return Post(path, "Authorization: Bearer " + token + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n",
                body);
}

// More reports than the checkers and their queue hold: the rest are answered 503 with Retry-After
// at once, and reads are answered all along.
TEST(HttpLimitsTest, AFullReplayQueueAnswers503WhileReadsGoOn) {
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "replay-queue");
    // Two checkers and eight queue places hold ten reports at a time. Forty reporters sending at
    // once therefore leave about thirty with no place.
    ServerProcess server(database.target, {"--replay-workers", "2", "--replay-queue", "8", "--address-rate", "10000000",
                                           "--player-rate", "10000000"});
    ASSERT_GT(server.port(), 0);
    constexpr int kReporters = 40;
    std::vector<Account> accounts;
    std::vector<RealReplay> rounds;  // each reporter's, on a ticket of its own
    {
        // Accounts and rounds are made one after another before the storm, and share an index:
        // rounds[i] belongs to accounts[i].
        Client client(server.port());
        for (int i = 0; i < kReporters; ++i) accounts.push_back(NewAccount(client));
        for (const Account& account : accounts) rounds.push_back(RoundOnTicket(client, account, 1, 20));
    }
    for (const RealReplay& round : rounds) WaitTillPlayed(round);
    std::atomic<int> busy{0}, busyWithRetry{0}, checked{0}, readsFailed{0}, reads{0};
    std::atomic<bool> storming{true};
    std::vector<std::thread> reporters;
    for (int i = 0; i < kReporters; ++i) {
        // The index is captured by value, as the loop goes on changing its own i. All else is
        // captured by reference, so the threads must be joined before these locals go away.
        reporters.emplace_back([&, i = static_cast<std::size_t>(i)] {
            // A few reports each, bounded: the first ones keep the queue full for the rest.
            for (int n = 0; n < 3; ++n) {
                RawConnection connection(server.port());
                const std::string path = "/v1/players/" + std::to_string(accounts[i].playerId) + "/scores";
                // Each report claims a score of its own, so that none is answered from the
                // verdict kept for another and every one needs a checker.
                RealReplay claimed = rounds[i];
                // The amount taken off is different for each report: reporter 0 uses 0, 1 and 2,
                // reporter 1 uses 3, 4 and 5, and reporter 39 ends at 119.
                claimed.score -= static_cast<std::int64_t>(i * 3 + static_cast<std::size_t>(n));
                connection.Send(AuthorizedPost(path, accounts[i].token,
                                               ReportBody("s" + std::to_string(i) + "-" + std::to_string(n), claimed)));
                // The wait is long because an accepted report may stand in the queue behind other
                // replays.
                const RawAnswer answer = connection.Read(30);
                if (answer.status == 503) {
                    ++busy;
                    if (answer.Header("retry-after") == "1") ++busyWithRetry;
                } else if (answer.status == 200 || answer.status == 422) {
                    // A 422 counts as well: most reports claim a lowered score, and a refusal of
                    // the claim is still a verdict.
                    ++checked;
                }
            }
        });
    }
    std::thread reader([&] {
        // One connection is kept for all the reads, each sent only after the answer to the one
        // before.
        RawConnection connection(server.port());
        for (int n = 0; n < 2000 && storming; ++n) {
            connection.Send(RawGet("/v1/stages/1/top"));
            if (connection.Read(5).status != 200) ++readsFailed;
            ++reads;
        }
    });
    for (auto& thread : reporters) thread.join();
    // Cleared only once the reporters are done, so that the reads run alongside the storm, up to
    // their bound of 2000. The reader is joined before the counters are checked.
    storming = false;
    reader.join();
    // Needed beside the next check, which would also hold with no 503 at all, as 0 equals 0.
    EXPECT_GT(busy.load(), 0) << "the replay queue never filled";
    EXPECT_EQ(busyWithRetry.load(), busy.load()) << "every 503 says when to retry";
    EXPECT_GT(checked.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(readsFailed.load(), 0);
}

}  // namespace
}  // namespace zorblent::server::test
