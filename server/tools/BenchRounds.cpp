// The report benchmark's rounds (made by zorblent-sim, see scripts/bench-server.sh) as the load
// reports them, and the pace at which the server's replay pool plays them with nothing else in
// the way:
//
//   pace DIR [--workers W] [--seconds T] [--checks N]
//       plays the rounds of DIR on a replay pool of W workers (one per core by default), kept full
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <thread>

#include "engine/base/Base64.h"
#include "engine/replay/RoundReplay.h"
#include "platform/Score.h"
#include "server/ServerOptions.h"
#include "server/replays/ReplayPool.h"
#include "server/tools/LoadTools.h"

namespace zorblent::server::load {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

std::vector<ReportedReplay> ReadReplays(const std::string& folder) {
    ReplayAssets assets;
    std::string error;
    if (!assets.Read(ZORBLENT_SOURCE_ASSET_DIR, &error)) throw std::runtime_error(error);
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".zrp") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<ReportedReplay> replays;
    std::set<long> players;
    for (const auto& path : paths) {
        std::ifstream file(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::string ticket = RoundReplayTicket(bytes).value_or("");
        const long player = SeededTicketPlayer(ticket);
        if (player == 0) {
            throw std::runtime_error(path.string() + " was not played on a seeded round ticket (" +
                                     (ticket.empty() ? std::string("none") : ticket) +
                                     "): make it with zorblent-sim --ticket and a line of `tickets`");
        }
        const ReplayVerdict played = PlayReplay(bytes, assets);
        if (!played.accepted || !played.endedInMiss) {
            throw std::runtime_error(path.string() + " is no finished round: " + played.reason);
        }
        if (!players.insert(player).second) continue;
        const auto score = ScoreFromSeconds(played.timeReached);
        std::string base64 = EncodeBase64(bytes);
        replays.push_back({played.stage, score, player, SeedTicket(player), std::move(bytes), std::move(base64)});
    }
    if (replays.empty()) throw std::runtime_error("no round replays (*.zrp) in " + folder);
    std::cerr << folder << ": " << paths.size() << " replays, " << replays.size() << " players' rounds\n";
    return replays;
}

int CheckPace(const Args& args) {
    const auto replays = ReadReplays(args.target);
    const auto workers = static_cast<std::size_t>(args.Number("--workers", static_cast<long>(DefaultReplayWorkers())));
    const double seconds = args.Real("--seconds", 5);
    const long maxChecks = args.Number("--checks", 1000000);
    ReplayAssets assets;
    std::string error;
    if (!assets.Read(ZORBLENT_SOURCE_ASSET_DIR, &error)) throw std::runtime_error(error);
    ReplayPool pool(assets, workers, 4 * workers);
    // Twice as many submitters as workers keep every worker busy, as the server's waiting
    // reports do.
    std::atomic<long> issued = 0, accepted = 0, refused = 0;
    std::vector<std::vector<double>> latencies(2 * workers);
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 2 * workers; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t n = t; issued++ < maxChecks && Clock::now() < deadline; n += 2 * workers) {
                // The claim as the server makes it of a report: the replay's stage and tenths.
                const ReportedReplay& replay = replays[n % replays.size()];
                ReplayReport report;
                report.stage = replay.stage;
                report.time = SecondsFromScore(replay.score);
                report.scoreTenths = replay.score;
                report.framesHeldToRecordedClock = true;
                report.ticketSeed = replay.ticket.seed;
                const auto before = Clock::now();
                const auto verdict = pool.Check(replay.file, report);
                latencies[t].push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                ++(verdict && verdict->accepted ? accepted : refused);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& some : latencies) all.insert(all.end(), some.begin(), some.end());
    PrintRun("replay pool of " + std::to_string(workers) + " workers", all, elapsed, static_cast<long>(2 * workers),
             refused);
    return refused == 0 ? 0 : 1;
}

}  // namespace zorblent::server::load
