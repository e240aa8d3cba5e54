// zorblent-server-load: seeds a benchmark database, drives a running server over loopback, and
// shows the plans and the in-process cost of the board queries. Every run is bounded both in
// requests and in seconds. Used by scripts/bench-server.sh.
//
//   seed TARGET --players N [--stage S] [--sessions R]   fill a new database: N players on one board
//   load URL[,URL...] --kind top|around|report [--connections C] [--seconds T] [--requests N]
//        [--sessions R] [--stage S] [--replays DIR]      requests from C keep-alive connections; a
//                                                        report sends one of the round replays in DIR
//                                                        (*.zrp) with the stage and time it reaches
//   plan TARGET [--stage S] [--sessions R]               query plans, and the cost of around-me
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Base64.h"
#include "game/Game.h"
#include "replay/ReplayCheck.h"
#include "server/api/Secrets.h"
#include "server/storage/Database.h"
#include "server/storage/Schema.h"
#include "server/storage/ScoreStore.h"
#include "server/storage/Statements.h"

using namespace zorblent::server;
using zorblent::EncodeBase64;
using Clock = std::chrono::steady_clock;

namespace {

struct Args {
    std::string command;
    std::string target;
    std::map<std::string, std::string> flags;

    long Number(const std::string& name, long fallback) const {
        auto it = flags.find(name);
        return it == flags.end() ? fallback : std::stol(it->second);
    }
    std::string Text(const std::string& name, const std::string& fallback) const {
        auto it = flags.find(name);
        return it == flags.end() ? fallback : it->second;
    }
};

// The session of seeded player `i` (1-based): a fixed id and secret, so that the load can sign its
// requests without signing in. Only ever in a benchmark's own database.
std::pair<std::string, std::string> SeedSession(long i) {
    char id[40], secret[80];
    std::snprintf(id, sizeof id, "%032lx", i);
    std::snprintf(secret, sizeof secret, "%064lx", i * 2654435761L + 17);
    return {id, secret};
}

bool IsPostgres(const std::string& target) {
    return target.starts_with("postgres");
}

int Seed(const Args& args) {
    const long players = args.Number("--players", 100000);
    const long stage = args.Number("--stage", 0);
    const long sessions = std::min(players, args.Number("--sessions", 2000));
    auto database = OpenDatabase(args.target);
    auto connection = database->Connect();
    UpgradeSchema(*database, *connection);
    const auto start = Clock::now();
    connection->BeginWrite();
    // Scores skewed towards short rounds, as a real board is: most between a few seconds and a
    // couple of minutes, a thin tail to ten minutes; about 6,000 distinct values.
    const std::string n = std::to_string(players);
    connection->Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
                        ") INSERT INTO players (secret_hash, created_at) SELECT 'seeded', i FROM n");
    const std::string score =
        "(50 + ((id * 7919) % 10007) * ((id * 7919) % 10007) / 10007 * ((id * 7919) % 10007) / 16700)";
    connection->Execute("INSERT INTO scores (stage, player_id, score, rank_score, achieved_at) SELECT " +
                        std::to_string(stage) + ", id, " + score + ", -" + score + ", id FROM players");
    connection->Execute(
        "INSERT INTO score_counts (stage, score, players) SELECT stage, score, COUNT(*) FROM scores "
        "GROUP BY stage, score");
    const std::string bucket = "score / " + std::to_string(statements::kBucketTenths);
    connection->Execute("INSERT INTO score_buckets (stage, bucket, players) SELECT stage, " + bucket +
                        ", COUNT(*) FROM scores GROUP BY stage, " + bucket);
    for (long i = 1; i <= sessions; ++i) {
        const auto [id, secret] = SeedSession(i);
        const std::vector<Value> params = {id, std::int64_t{i}, Sha256Hex(secret), std::int64_t{4'000'000'000'000}};
        connection->Run(statements::kInsertSession, params);
    }
    connection->Commit();
    connection->Execute("ANALYZE");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << "seeded " << players << " players on stage " << stage << " (" << sessions << " with sessions) in "
              << seconds << " s\n";
    return 0;
}

// A replay ready to report: its stage, the score its round reaches, and its bytes in base64.
struct ReportedReplay {
    int stage = 0;
    std::int64_t score = 0;
    std::string base64;
};

// Every *.zrp of `folder`, played once here to learn what it reaches.
std::vector<ReportedReplay> ReadReplays(const std::string& folder) {
    zorblent::ReplayAssets assets;
    std::string error;
    if (!assets.Read(ZORBLENT_SOURCE_ASSET_DIR, &error)) throw std::runtime_error(error);
    std::vector<ReportedReplay> replays;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".zrp") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const zorblent::ReplayVerdict played = zorblent::PlayReplay(bytes, assets);
        if (!played.accepted || !played.endedInMiss) {
            throw std::runtime_error(entry.path().string() + " is no finished round: " + played.reason);
        }
        const auto score = static_cast<std::int64_t>(played.timeReached * zorblent::Game::m_leaderboardScoreMultiplier);
        replays.push_back({played.stage, score, EncodeBase64(bytes)});
    }
    if (replays.empty()) throw std::runtime_error("no round replays (*.zrp) in " + folder);
    return replays;
}

struct Result {
    std::vector<double> latenciesMs;
    long errors = 0;
    long taken = 0;  // reports refused as a round another player reported first
    std::string firstError;
};

int Load(const Args& args) {
    std::vector<std::string> urls;
    for (std::size_t start = 0; start <= args.target.size();) {
        const auto comma = args.target.find(',', start);
        urls.push_back(args.target.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    const std::string kind = args.Text("--kind", "top");
    const long connections = args.Number("--connections", 16);
    const double seconds = static_cast<double>(args.Number("--seconds", 10));
    const long maxRequests = args.Number("--requests", 100000);
    const long sessions = args.Number("--sessions", 2000);
    const std::string stage = std::to_string(args.Number("--stage", 0));
    const std::string nonce = std::to_string(Clock::now().time_since_epoch().count());
    const std::vector<ReportedReplay> replays =
        kind == "report" ? ReadReplays(args.Text("--replays", "")) : std::vector<ReportedReplay>{};

    std::atomic<long> issued = 0;
    std::vector<Result> results(static_cast<std::size_t>(connections));
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (long c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            Result& result = results[static_cast<std::size_t>(c)];
            httplib::Client client(urls[static_cast<std::size_t>(c) % urls.size()]);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(10, 0);
            std::mt19937 random(static_cast<unsigned>(c) * 7919u + 1u);
            for (long n = 0; issued++ < maxRequests && Clock::now() < deadline; ++n) {
                const long player = 1 + static_cast<long>(random() % static_cast<unsigned long>(sessions));
                const auto [id, secret] = SeedSession(player);
                const httplib::Headers auth = {{"Authorization", "Bearer " + id + "." + secret}};
                const auto before = Clock::now();
                auto send = [&]() -> httplib::Result {
                    if (kind == "top") return client.Get("/v1/stages/" + stage + "/top?count=3");
                    if (kind == "around") {
                        return client.Get("/v1/stages/" + stage + "/around/" + std::to_string(player) + "?count=2",
                                          auth);
                    }
                    const ReportedReplay& replay = replays[random() % replays.size()];
                    const std::string body = "{\"submission_id\":\"b" + nonce + "-" + std::to_string(c) + "-" +
                                             std::to_string(n) + "\",\"stage\":" + std::to_string(replay.stage) +
                                             ",\"score\":" + std::to_string(replay.score) + ",\"replay\":\"" +
                                             replay.base64 + "\"}";
                    return client.Post("/v1/players/" + std::to_string(player) + "/scores", auth, body,
                                       "application/json");
                };
                const httplib::Result reply = send();
                result.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                // A few replays shared by many players: the server plays each report through and
                // takes a round from its first player only, so the others' are refused (and counted).
                if (reply && reply->status == 422 && reply->body.find("already reported") != std::string::npos) {
                    ++result.taken;
                } else if (!reply || reply->status != 200) {
                    if (result.errors++ == 0) {
                        result.firstError = reply ? std::to_string(reply->status) + " " + reply->body
                                                  : httplib::to_string(reply.error());
                    }
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    long errors = 0, taken = 0;
    for (const auto& result : results) {
        all.insert(all.end(), result.latenciesMs.begin(), result.latenciesMs.end());
        errors += result.errors;
        taken += result.taken;
        if (result.errors > 0 && errors == result.errors) std::cerr << "first error: " << result.firstError << "\n";
    }
    std::sort(all.begin(), all.end());
    auto percentile = [&](double p) {
        return all.empty()
                   ? 0.0
                   : all[std::min(all.size() - 1, static_cast<std::size_t>(p * static_cast<double>(all.size())))];
    };
    std::printf(
        "%s: %zu requests in %.2f s from %ld connections to %zu server(s): %.0f/s, errors %ld, "
        "another player's round %ld, p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms\n",
        kind.c_str(), all.size(), elapsed, connections, urls.size(), static_cast<double>(all.size()) / elapsed, errors,
        taken, percentile(0.5), percentile(0.9), percentile(0.99), all.empty() ? 0.0 : all.back());
    return errors == 0 ? 0 : 1;
}

int Plan(const Args& args) {
    const long stage = args.Number("--stage", 0);
    const long sessions = args.Number("--sessions", 2000);
    auto database = OpenDatabase(args.target);
    auto connection = database->Connect();
    const std::string prefix =
        IsPostgres(args.target) ? "EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF) " : "EXPLAIN QUERY PLAN ";
    // A player from the middle of the board.
    const std::int64_t player = std::max(1L, sessions / 2);
    const Rows self = connection->Run(statements::kPlayerPlace, std::vector<Value>{std::int64_t{stage}, player});
    if (self.empty()) {
        std::cerr << "player " << player << " has no score on stage " << stage << "\n";
        return 1;
    }
    std::vector<Value> neighbours = {std::int64_t{stage}, self[0].Int(0), self[0].Int(1), player};
    neighbours.emplace_back(std::in_place_type<std::int64_t>, 2);
    const std::vector<std::tuple<const char*, Statement, std::vector<Value>>> shown = {
        {"top", statements::kTop, {std::int64_t{stage}, std::int64_t{3}}},
        {"the player's place", statements::kPlayerPlace, {std::int64_t{stage}, player}},
        {"the neighbours", statements::kNeighbours, neighbours}};
    int id = 40;
    for (const auto& [name, statement, values] : shown) {
        const std::string sql = prefix + statement.sql;
        const Statement explain{id++, sql.c_str()};
        std::cout << "plan of " << name << ":\n";
        for (const Row& row : connection->Run(explain, values)) {
            std::cout << "  " << row.cells.back().value_or("") << "\n";
        }
    }
    connection.reset();

    ScoreStore store(OpenDatabase(args.target), 1);
    std::mt19937 random(5);
    constexpr int kQueries = 300;
    const auto start = Clock::now();
    std::int64_t rankSum = 0;
    for (int q = 0; q < kQueries; ++q) {
        const auto around = store.Around(static_cast<int>(stage),
                                         1 + static_cast<long>(random() % static_cast<unsigned long>(sessions)), 2);
        if (around.player) rankSum += around.player->rank;
    }
    const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kQueries;
    std::printf("around-me in process: %.0f us a query (mean rank %lld)\n", micros,
                static_cast<long long>(rankSum / kQueries));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: zorblent-server-load seed|load|plan TARGET [--flag value ...]\n";
        return 2;
    }
    Args args{argv[1], argv[2], {}};
    for (int i = 3; i + 1 < argc; i += 2) args.flags[argv[i]] = argv[i + 1];
    try {
        if (args.command == "seed") return Seed(args);
        if (args.command == "load") return Load(args);
        if (args.command == "plan") return Plan(args);
    } catch (const std::exception& error) {
        std::cerr << "zorblent-server-load: " << error.what() << "\n";
        return 1;
    }
    std::cerr << "unknown command " << args.command << "\n";
    return 2;
}
