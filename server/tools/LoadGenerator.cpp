// zorblent-server-load: seeds a benchmark database, drives a running server over loopback, and
// shows the plans and the in-process cost of the board queries. Every run is bounded both in
// requests and in seconds. Used by scripts/bench-server.sh.
//
//   seed TARGET --players N [--stage S] [--sessions R]   fill a new database: N players on one board,
//                                                        R of them with a session and a round ticket
//   load URL[,URL...] --kind top|around|profiles|report [--connections C] [--seconds T] [--requests N]
//        [--sessions R] [--stage S] [--replays DIR]      requests from C keep-alive connections; a
//                                                        report sends its player's round of DIR
//                                                        (*.zrp) with the stage and time it reaches;
//                                                        profiles asks for 100 players' names
//   plan TARGET [--stage S] [--sessions R]               query plans, and the cost of around-me
//   tickets - [--sessions R]                             the seeded players' round tickets, ID:SEED
//   pace (BenchRounds.cpp); redis-seed, redis (RedisLoad.cpp)
//
// A report load gives each player a round of their own, played on the player's seeded round
// ticket, reported again and again with new submission ids as a player re-reports a best (the
// server answers it as the same use of the ticket): a ticket ranks one round of its own player
// only, so a shared round would be refused for every other player.
// Every answer but 200 counts as an error, refusals (422) among them, and a run with more than 1 %
// of errors fails.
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
#include "platform/Score.h"
#include "server/api/Secrets.h"
#include "server/storage/Database.h"
#include "server/storage/Schema.h"
#include "server/storage/ScoreStore.h"
#include "server/storage/Statements.h"
#include "server/tools/LoadTools.h"

using namespace zorblent::server;
using zorblent::EncodeBase64;
using Clock = std::chrono::steady_clock;

namespace zorblent::server::load {

long Args::Number(const std::string& name, long fallback) const {
    auto it = flags.find(name);
    return it == flags.end() ? fallback : std::stol(it->second);
}
double Args::Real(const std::string& name, double fallback) const {
    auto it = flags.find(name);
    return it == flags.end() ? fallback : std::stod(it->second);
}
std::string Args::Text(const std::string& name, const std::string& fallback) const {
    auto it = flags.find(name);
    return it == flags.end() ? fallback : it->second;
}

// The session of seeded player `i` (1-based): a fixed id and secret, so that the load can sign its
// requests without signing in. Only ever in a benchmark's own database.
std::pair<std::string, std::string> SeedSession(long i) {
    // Both strings depend on i alone, which lets Seed store a session and Load compute it again
    // without passing anything between the two runs. The id is i in hex, padded to 32 digits, so
    // player 255 gets thirty zeros and "ff". The buffers leave room for the terminating null.
    char id[40], secret[80];
    std::snprintf(id, sizeof id, "%032lx", i);
    std::snprintf(secret, sizeof secret, "%064lx", i * 2654435761L + 17);
    return {id, secret};
}

SeededTicket SeedTicket(long i) {
    char id[40];
    std::snprintf(id, sizeof id, "%016lx%016lx", i, (i * 40503L + 7) & 0xffffffffL);
    return {id, static_cast<std::int32_t>((i * 1103515245L + 12345) & 0x7fffffffL)};
}

long SeededTicketPlayer(const std::string& id) {
    if (id.size() != 32 || id.find_first_not_of("0123456789abcdef") != std::string::npos) return 0;
    const long i = std::stol(id.substr(0, 16), nullptr, 16);
    return i > 0 && SeedTicket(i).id == id ? i : 0;
}

long SeededScore(long id) {
    const long m = (id * 7919) % 10007;
    return 50 + m * m / 10007 * m / 16700;
}

void PrintRun(const std::string& name, std::vector<double>& latenciesMs, double seconds, long connections, long errors,
              const std::string& extra) {
    std::sort(latenciesMs.begin(), latenciesMs.end());
    auto percentile = [&](double p) {
        return latenciesMs.empty()
                   ? 0.0
                   : latenciesMs[std::min(latenciesMs.size() - 1,
                                          static_cast<std::size_t>(p * static_cast<double>(latenciesMs.size())))];
    };
    std::printf(
        "%s: %zu requests in %.2f s from %ld connections: %.0f/s, errors %ld%s, p50 %.2f ms, p90 %.2f ms, "
        "p99 %.2f ms, max %.2f ms\n",
        name.c_str(), latenciesMs.size(), seconds, connections, static_cast<double>(latenciesMs.size()) / seconds,
        errors, extra.c_str(), percentile(0.5), percentile(0.9), percentile(0.99),
        latenciesMs.empty() ? 0.0 : latenciesMs.back());
    std::fflush(stdout);
}

}  // namespace zorblent::server::load

namespace {

using namespace zorblent::server::load;

// The prefix covers both URL schemes PostgreSQL accepts. Plan uses SQLite's syntax for any other
// target.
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
    constexpr std::int64_t kHourMs = 3'600'000;
    const std::int64_t nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    connection->BeginWrite();
    // The scores of SeededScore.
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
        // Issued an hour ago and an hour from expiring (the server's two hours): old enough for
        // any round the server ranks (an hour at most), and good for an hour of runs.
        const SeededTicket ticket = SeedTicket(i);
        const std::vector<Value> ticketParams = {ticket.id,           std::int64_t{i},
                                                 std::int64_t{stage}, std::int64_t{ticket.seed},
                                                 nowMs - kHourMs,     nowMs + kHourMs};
        connection->Run(statements::kInsertTicket, ticketParams);
    }
    connection->Commit();
    connection->Execute("ANALYZE");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << "seeded " << players << " players on stage " << stage << " (" << sessions
              << " with sessions and round tickets) in " << seconds << " s\n";
    return 0;
}

struct Result {
    std::vector<double> latenciesMs;
    long errors = 0;   // every answer but 200 (or none)
    long refused = 0;  // of them, refusals of a report (422)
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
    const double seconds = args.Real("--seconds", 10);
    const long maxRequests = args.Number("--requests", 100000);
    const long stageNumber = args.Number("--stage", 0);
    const std::string stage = std::to_string(stageNumber);
    const std::string nonce = std::to_string(Clock::now().time_since_epoch().count());
    const std::vector<ReportedReplay> replays =
        kind == "report" ? ReadReplays(args.Text("--replays", "")) : std::vector<ReportedReplay>{};
    for (const ReportedReplay& replay : replays) {
        if (replay.stage != stageNumber) {
            throw std::runtime_error("a round of stage " + std::to_string(replay.stage) +
                                     " among the replays; the board is stage " + stage);
        }
    }
    // The players who report: one for each round, the player of its ticket.
    const long sessions = kind == "report" ? static_cast<long>(replays.size()) : args.Number("--sessions", 2000);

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
                const long pick = 1 + static_cast<long>(random() % static_cast<unsigned long>(sessions));
                // A report is signed by its round's own player, the player of its ticket.
                const long player = kind == "report" ? replays[static_cast<std::size_t>(pick - 1)].player : pick;
                const auto [id, secret] = SeedSession(player);
                const httplib::Headers auth = {{"Authorization", "Bearer " + id + "." + secret}};
                const auto before = Clock::now();
                auto send = [&]() -> httplib::Result {
                    if (kind == "top") return client.Get("/v1/stages/" + stage + "/top?count=3");
                    if (kind == "profiles") {
                        std::string ids;
                        for (int k = 0; k < 100; ++k) {
                            ids += (k ? "," : "") + std::to_string(1 + random() % static_cast<unsigned long>(sessions));
                        }
                        return client.Get("/v1/profiles?ids=" + ids);
                    }
                    if (kind == "around") {
                        return client.Get("/v1/stages/" + stage + "/around/" + std::to_string(player) + "?count=2",
                                          auth);
                    }
                    const ReportedReplay& replay = replays[static_cast<std::size_t>(pick - 1)];
                    const std::string body = "{\"submission_id\":\"b" + nonce + "-" + std::to_string(c) + "-" +
                                             std::to_string(n) + "\",\"stage\":" + std::to_string(replay.stage) +
                                             ",\"score\":" + std::to_string(replay.score) + ",\"replay\":\"" +
                                             replay.base64 + "\",\"ticket\":\"" + replay.ticket.id + "\"}";
                    return client.Post("/v1/players/" + std::to_string(player) + "/scores", auth, body,
                                       "application/json");
                };
                const httplib::Result reply = send();
                result.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                if (!reply || reply->status != 200) {
                    if (reply && reply->status == 422) ++result.refused;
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
    long errors = 0, refused = 0;
    for (const auto& result : results) {
        all.insert(all.end(), result.latenciesMs.begin(), result.latenciesMs.end());
        if (result.errors > 0 && errors == 0) std::cerr << "first error: " << result.firstError << "\n";
        errors += result.errors;
        refused += result.refused;
    }
    const long total = static_cast<long>(all.size());
    std::string extra = " (refused " + std::to_string(refused) + ")";
    if (kind == "report") {
        char accepted[96];
        std::snprintf(accepted, sizeof accepted, ", accepted %.0f/s by %ld players, each with a round of their own",
                      static_cast<double>(total - errors) / elapsed, sessions);
        extra += accepted;
    }
    PrintRun(kind + " to " + std::to_string(urls.size()) + " server(s)", all, elapsed, connections, errors, extra);
    if (errors * 100 > total) {
        std::cerr << "zorblent-server-load: " << errors << " of " << total << " requests failed (more than 1 %)\n";
        return 1;
    }
    return 0;
}

// The seeded tickets of players 1 to --sessions, one "ID:SEED" line each (zorblent-sim's
// --ticket), for the bench to make each player's round on its ticket.
int Tickets(const Args& args) {
    const long sessions = args.Number("--sessions", 2000);
    for (long i = 1; i <= sessions; ++i) {
        const SeededTicket ticket = SeedTicket(i);
        std::cout << ticket.id << ":" << ticket.seed << "\n";
    }
    return 0;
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
        std::cerr
            << "usage: zorblent-server-load seed|load|plan|tickets|pace|redis-seed|redis TARGET [--flag value ...]\n";
        return 2;
    }
    Args args{argv[1], argv[2], {}};
    for (int i = 3; i + 1 < argc; i += 2) args.flags[argv[i]] = argv[i + 1];
    try {
        if (args.command == "seed") return Seed(args);
        if (args.command == "load") return Load(args);
        if (args.command == "plan") return Plan(args);
        if (args.command == "tickets") return Tickets(args);
        if (args.command == "pace") return CheckPace(args);
        if (args.command == "redis-seed") return RedisSeed(args);
        if (args.command == "redis") return RedisAround(args);
    } catch (const std::exception& error) {
        std::cerr << "zorblent-server-load: " << error.what() << "\n";
        return 1;
    }
    std::cerr << "unknown command " << args.command << "\n";
    return 2;
}
