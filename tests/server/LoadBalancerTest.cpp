// Two server processes on one PostgreSQL database behind HAProxy with the committed configuration
// (server/deploy/haproxy.cfg): a storm of reports of real rounds goes through the proxy, one
// server is killed with SIGKILL in the middle of it, and the clients, resending what got no answer
// as the game does, carry on through the other. Every acknowledged report is on the board exactly
// once, and a resend gets its first answer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <numeric>
#include <thread>

#include "server/storage/Database.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServerTestSupport.h"

namespace zorblent::server::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kHaproxy = "/usr/sbin/haproxy";
constexpr std::size_t kPlayers = 6;
constexpr int kMaxReports = 800;  // per player: the storm is bounded even if the kill is late
// The storm goes on this long after the kill, past the time the proxy's health check takes to see
// the server gone, and each player must have had this many reports acknowledged in it.
constexpr auto kStormAfterKill = 2500ms;
constexpr int kReportsAfterKill = 20;
constexpr int kMaxSends = 100;  // of one report, 50 ms apart
constexpr auto kDeadline = 90s;

int FreePort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    socklen_t length = sizeof address;
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(sock);
        return -1;
    }
    close(sock);
    return ntohs(address.sin_port);
}

// HAProxy in the foreground on the committed configuration, stopped with the test.
class Balancer {
public:
    Balancer(int port, int first, int second) {
        m_pid = fork();
        if (m_pid == 0) {
            setenv("ZORBLENT_LISTEN", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
            setenv("ZORBLENT_SERVER_1", ("127.0.0.1:" + std::to_string(first)).c_str(), 1);
            setenv("ZORBLENT_SERVER_2", ("127.0.0.1:" + std::to_string(second)).c_str(), 1);
            execl(kHaproxy, kHaproxy, "-db", "-q", "-f", ZORBLENT_HAPROXY_CONFIG, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Balancer() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }

private:
    pid_t m_pid = -1;
};

// Where one report stands: its round, and the answer once acknowledged.
struct Sent {
    const RealReplay* replay = nullptr;
    std::optional<json> answer;
};

int StageOf(std::size_t player) {
    return static_cast<int>(player % 5);
}

// Each player's own rounds (the server takes a round from one player only), each on a ticket of
// the player's asked for before the storm.
int MissAfter(std::size_t player, int pick) {
    return 3 + pick % 3 + 3 * static_cast<int>(player / 5);
}

class LoadBalancerTest : public testing::TestWithParam<Backend> {};

TEST_P(LoadBalancerTest, ReportsSurviveAServerKilledBehindTheProxy) {
#ifdef ZORBLENT_SERVER_SKIP_FAULT_TESTS
    GTEST_SKIP() << "run in the normal build only";
#endif
    if (!std::filesystem::exists(kHaproxy)) GTEST_SKIP() << "no HAProxy here (scripts/install-deps.sh installs it)";
    const TestDatabase database = MakeTestDatabase(GetParam(), "balancer");
    if (database.target.empty()) GTEST_SKIP() << database.skipReason;
    const std::vector<std::string> flags = {"--threads",      "8",        "--trusted-proxy", "127.0.0.1",
                                            "--address-rate", "10000000", "--player-rate",   "10000000"};
    ServerProcess one(database.target, flags), two(database.target, flags);
    ASSERT_GT(one.port(), 0);
    ASSERT_GT(two.port(), 0);
    const int port = FreePort();
    ASSERT_GT(port, 0);
    Balancer balancer(port, one.port(), two.port());
    // Up when both servers answer through it.
    {
        Client client(port);
        int answered = 0;
        for (int i = 0; i < 200 && answered < 4; ++i) {
            if (client.Get("/v1/stages/0/top").status == 200) {
                ++answered;
            } else {
                std::this_thread::sleep_for(50ms);
            }
        }
        ASSERT_EQ(answered, 4) << "HAProxy does not answer on port " << port;
    }
    std::vector<Account> accounts;
    std::vector<std::vector<RealReplay>> rounds(kPlayers);
    {
        Client client(port);
        for (std::size_t p = 0; p < kPlayers; ++p) accounts.push_back(NewAccount(client));
        for (std::size_t p = 0; p < kPlayers; ++p)
            for (int k = 0; k < 3; ++k)
                rounds[p].push_back(RoundOnTicket(client, accounts[p], StageOf(p), MissAfter(p, k)));
    }
    for (const auto& played : rounds)
        for (const RealReplay& round : played) WaitTillPlayed(round);
    const auto RoundOf = [&](std::size_t player, int pick) -> const RealReplay& {
        return rounds[player][static_cast<std::size_t>(pick % 3)];
    };

    std::atomic<bool> killed = false;
    std::atomic<std::chrono::steady_clock::time_point> stopAt = std::chrono::steady_clock::time_point::max();
    std::vector<std::map<std::string, Sent>> sent(kPlayers);
    std::vector<int> before(kPlayers, 0), after(kPlayers, 0);
    std::atomic<int> failedSends = 0;
    const auto deadline = std::chrono::steady_clock::now() + kDeadline;
    std::vector<std::thread> storm;
    for (std::size_t p = 0; p < kPlayers; ++p) {
        storm.emplace_back([&, p] {
            Client client(port);
            const std::string path = "/v1/players/" + std::to_string(accounts[p].playerId) + "/scores";
            for (int n = 0; n < kMaxReports && std::chrono::steady_clock::now() < stopAt.load(); ++n) {
                const std::string id = "b" + std::to_string(n);
                Sent& report = sent[p][id];
                report.replay = &RoundOf(p, n);
                // A report without an answer is sent again with the same id, as the game does.
                for (int attempt = 0; attempt < kMaxSends && !report.answer; ++attempt) {
                    if (std::chrono::steady_clock::now() > deadline) return;
                    const bool wasKilled = killed;
                    const Reply reply = client.Send("POST", path, ReportBody(id, *report.replay), accounts[p].token);
                    if (reply.status == 200) {
                        report.answer = reply.body;
                        ++(wasKilled ? after[p] : before[p]);
                    } else {
                        ++failedSends;
                        std::this_thread::sleep_for(50ms);
                    }
                }
                if (!report.answer) return;
            }
        });
    }
    std::this_thread::sleep_for(700ms);
    one.Kill();
    killed = true;
    stopAt = std::chrono::steady_clock::now() + kStormAfterKill;
    for (auto& thread : storm) thread.join();

    std::cout << "reports acknowledged before the kill " << std::accumulate(before.begin(), before.end(), 0)
              << ", after " << std::accumulate(after.begin(), after.end(), 0) << "; sends without an answer "
              << failedSends << "\n";
    ScoreStore store(OpenDatabase(database.target), 1);
    Client client(port);
    for (std::size_t p = 0; p < kPlayers; ++p) {
        EXPECT_GT(before[p], 0) << "player " << p << " had nothing acknowledged before the kill";
        EXPECT_GE(after[p], kReportsAfterKill) << "player " << p << " did not carry on after the kill";
        std::int64_t best = 0;
        for (const auto& [id, report] : sent[p]) {
            ASSERT_TRUE(report.answer) << "player " << p << "'s report " << id << " was never answered";
            best = std::max(best, report.replay->score);
        }
        EXPECT_EQ(store.ReportCount(StageOf(p), accounts[p].playerId), static_cast<std::int64_t>(sent[p].size()))
            << "player " << p;
        const auto& [id, first] = *sent[p].begin();
        const std::string path = "/v1/players/" + std::to_string(accounts[p].playerId) + "/scores";
        EXPECT_EQ(client.Send("POST", path, ReportBody(id, *first.replay), accounts[p].token).body, *first.answer);
        const auto around = store.Around(StageOf(p), accounts[p].playerId, 0);
        ASSERT_TRUE(around.player);
        EXPECT_EQ(around.player->score, best);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LoadBalancerTest, testing::Values(Backend::Postgres), BackendName);

}  // namespace
}  // namespace zorblent::server::test
