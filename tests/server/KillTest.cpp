// The server killed with SIGKILL in the middle of a storm of reports of real rounds (each played
// through by the server before it is ranked), again and again: after each restart every
// acknowledged report is there exactly once, and a resend of any report, answered or not, gets the
// answer the server gave (or gives) it the first time.
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "server/storage/Database.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServerTestSupport.h"

namespace zorblent::server::test {
namespace {

using nlohmann::json;

constexpr std::size_t kPlayers = 6;
constexpr int kRounds = 24;
constexpr int kMaxReportsPerRound = 400;  // per player: the storm is bounded even if a kill is late

class KillTest : public testing::TestWithParam<Backend> {};

int StageOf(std::size_t player) {
    return static_cast<int>(player % 5);
}

// Real rounds of every stage, of a spread of times, that the storm reports; players of one stage
// have rounds of other lengths, as the server takes a round from one player only.
// Each is played on a ticket of its player's, asked for before the storm.
constexpr int kReplaysPerStage = 6;
int MissAfter(std::size_t player, unsigned pick) {
    return 3 + static_cast<int>(pick % kReplaysPerStage) + kReplaysPerStage * static_cast<int>(player / 5);
}

TEST_P(KillTest, EveryAcknowledgedReportSurvivesAKillExactlyOnce) {
#ifdef ZORBLENT_SERVER_SKIP_FAULT_TESTS
    GTEST_SKIP() << "run in the normal build only";
#endif
    const TestDatabase database = MakeTestDatabase(GetParam(), "kill");
    if (database.target.empty()) GTEST_SKIP() << database.skipReason;
    const std::vector<std::string> flags = {"--threads",     "8",       "--address-rate", "10000000",
                                            "--player-rate", "10000000"};
    std::vector<Account> accounts;
    std::vector<std::vector<RealReplay>> rounds(kPlayers);
    {
        ServerProcess server(database.target, flags);
        ASSERT_GT(server.port(), 0);
        Client client(server.port());
        for (std::size_t p = 0; p < kPlayers; ++p) accounts.push_back(NewAccount(client));
        for (std::size_t p = 0; p < kPlayers; ++p)
            for (unsigned k = 0; k < kReplaysPerStage; ++k)
                rounds[p].push_back(RoundOnTicket(client, accounts[p], StageOf(p), MissAfter(p, k)));
    }
    for (const auto& played : rounds)
        for (const RealReplay& round : played) WaitTillPlayed(round);
    const auto RoundOf = [&](std::size_t player, unsigned pick) -> const RealReplay& {
        return rounds[player][pick % kReplaysPerStage];
    };

    // Per player: the answer of every acknowledged submission, and the ones sent but not answered.
    std::vector<std::map<std::string, json>> acknowledged(kPlayers);
    std::vector<std::vector<std::pair<std::string, const RealReplay*>>> unanswered(kPlayers);
    std::vector<std::map<std::string, const RealReplay*>> sent(kPlayers);
    std::vector<std::int64_t> bestSent(kPlayers, 0);
    std::mt19937 random(14);

    for (int round = 0; round < kRounds; ++round) {
        ServerProcess server(database.target, flags);
        ASSERT_GT(server.port(), 0) << "round " << round;
        // The resends first: what was answered before the kill is answered the same again, and
        // what lost its answer is stored now (or was stored then) once.
        {
            Client client(server.port());
            for (std::size_t p = 0; p < kPlayers; ++p) {
                const std::string path = "/v1/players/" + std::to_string(accounts[p].playerId) + "/scores";
                for (const auto& [id, replay] : unanswered[p]) {
                    const Reply reply = client.Send("POST", path, ReportBody(id, *replay), accounts[p].token);
                    ASSERT_EQ(reply.status, 200) << reply.body;
                    acknowledged[p][id] = reply.body;
                }
                unanswered[p].clear();
                if (acknowledged[p].empty()) continue;
                const auto& [id, answer] =
                    *std::next(acknowledged[p].begin(), static_cast<long>(random() % acknowledged[p].size()));
                const Reply again = client.Send("POST", path, ReportBody(id, *sent[p][id]), accounts[p].token);
                EXPECT_EQ(again.body, answer);
            }
        }

        std::atomic<bool> killed = false;
        std::mutex mutex;
        std::vector<std::thread> storm;
        for (std::size_t p = 0; p < kPlayers; ++p) {
            storm.emplace_back([&, p, seed = random()] {
                std::mt19937 local(seed);
                Client client(server.port());
                const std::string path = "/v1/players/" + std::to_string(accounts[p].playerId) + "/scores";
                for (int n = 0; n < kMaxReportsPerRound && !killed; ++n) {
                    const std::string id = "r" + std::to_string(round) + "-" + std::to_string(n);
                    const RealReplay& replay = RoundOf(p, static_cast<unsigned>(local()));
                    const Reply reply = client.Send("POST", path, ReportBody(id, replay), accounts[p].token);
                    std::lock_guard lock(mutex);
                    bestSent[p] = std::max(bestSent[p], replay.score);
                    sent[p][id] = &replay;
                    if (reply.status == 200) {
                        acknowledged[p][id] = reply.body;
                    } else {
                        unanswered[p].emplace_back(id, &replay);
                        if (reply.status == 0) break;
                    }
                }
            });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + random() % 120));
        server.Kill();
        killed = true;
        for (auto& thread : storm) thread.join();
    }

    // Every report is now answered (the last round's lost ones are resent first), and the board
    // has counted each submission exactly once.
    ServerProcess server(database.target, flags);
    ASSERT_GT(server.port(), 0);
    Client client(server.port());
    for (std::size_t p = 0; p < kPlayers; ++p) {
        const std::string path = "/v1/players/" + std::to_string(accounts[p].playerId) + "/scores";
        for (const auto& [id, replay] : unanswered[p]) {
            ASSERT_EQ(client.Send("POST", path, ReportBody(id, *replay), accounts[p].token).status, 200);
            acknowledged[p][id] = {};
        }
    }
    server.Kill();
    ScoreStore store(OpenDatabase(database.target), 1);
    std::size_t total = 0;
    for (std::size_t p = 0; p < kPlayers; ++p) {
        EXPECT_EQ(store.ReportCount(StageOf(p), accounts[p].playerId),
                  static_cast<std::int64_t>(acknowledged[p].size()));
        total += acknowledged[p].size();
    }
    EXPECT_GT(total, static_cast<std::size_t>(kRounds));
    std::cout << "reports acknowledged across " << kRounds << " kills: " << total << "\n";
    for (int stage = 0; stage < 5; ++stage) {
        for (const BoardEntry& entry : store.Top(stage, 10)) {
            for (std::size_t p = 0; p < kPlayers; ++p) {
                if (accounts[p].playerId == entry.playerId) {
                    EXPECT_EQ(entry.score, bestSent[p]);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, KillTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace zorblent::server::test
