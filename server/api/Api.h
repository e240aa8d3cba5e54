// The versioned JSON API under /v1/, apart from HTTP: a request (method, path, query, the
// Authorization header, body, the client's address) in, a status and a JSON body (or a replay's
// bytes) out. Every error is {"error": "..."} naming the problem, and a refused request stores
// nothing. Tests call it directly; the HTTP server only carries requests to it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Score.h"
#include "server/api/RateLimiter.h"
#include "server/api/SessionCache.h"
#include "server/replays/ReplayPool.h"
#include "server/storage/ScoreStore.h"

namespace zorblent::server {

struct ReportBody;

struct ApiRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::string authorization;
    std::string body;
    std::string remoteAddress;
};

struct ApiResponse {
    int status = 200;
    nlohmann::json body;
    int retryAfterSeconds = 0;  // set on 429 and on 503 for a full replay queue
    // When set, the answer is these bytes as application/octet-stream instead of `body`.
    std::optional<std::string> octets = std::nullopt;
};

struct ApiSettings {
    std::int64_t tokenLifetimeSeconds = 24 * 60 * 60;
    double addressRequestsPerSecond = 50;
    double addressBurst = 100;
    double playerRequestsPerSecond = 10;
    double playerBurst = 30;
    // New players an address may register in an hour (all at once, then one every 3600/N s).
    double registrationsPerHour = 20;
    std::int64_t maxLiveSessions = kMaxLiveSessions;
    // How long a round ticket may wait for its report: the longest round the game reports, and as
    // long again for the screens before it and the report's retries.
    std::int64_t ticketLifetimeSeconds = 2 * static_cast<std::int64_t>(kLongestReportedRoundSeconds);
    // Unused tickets a player holds: one per stage, refreshed now and then, and room to spare.
    std::int64_t maxUnusedTickets = 10;
};

// The most a round may claim beyond the wall time since its ticket was issued. The round begins
// only after the ticket has reached the device, so the time it took to get there is slack already;
// what is left is the round clock running a little ahead of the server's: it follows the music,
// whose sound card keeps its own time (some parts in ten thousand, under half a second in the
// longest round), and the server reads its clock in milliseconds.
inline constexpr double kTicketTimeToleranceSeconds = 2.0;

using Clock = std::function<std::int64_t()>;  // milliseconds since the epoch
std::int64_t SystemMilliseconds();
// A round ticket's seed: what the game's random generator starts a round from (31 random bits).
using SeedSource = std::function<std::int64_t()>;
std::int64_t RandomSeed();

class Api {
public:
    Api(ScoreStore& store, ReplayPool& replays, ApiSettings settings, Clock clock = SystemMilliseconds,
        SeedSource seeds = RandomSeed);
    // Never throws: a database failure answers 503 (and is logged and counted).
    ApiResponse Handle(const ApiRequest& request);
    std::uint64_t DatabaseErrors() const { return m_databaseErrors.load(std::memory_order_relaxed); }

private:
    ApiResponse Dispatch(const ApiRequest& request);
    // The player whose token the request carries, when it is valid, unexpired and that player's;
    // otherwise the refusal.
    std::variant<std::int64_t, ApiResponse> Authorize(const ApiRequest& request, std::int64_t pathPlayer,
                                                      bool countsForPlayer = true);

    ApiResponse RegisterDevice(const ApiRequest& request);
    ApiResponse SignIn(const ApiRequest& request);
    ApiResponse SetName(const ApiRequest& request, std::int64_t player);
    ApiResponse IssueTicket(const ApiRequest& request, std::int64_t player);
    ApiResponse ReportScore(const ApiRequest& request, std::int64_t player);
    // Why the report's round ticket does not let it be ranked; nothing when it does.
    std::optional<std::string> TicketRefusal(const ReportBody& body, std::int64_t player, const std::string& replayHash,
                                             std::optional<RoundTicket>& ticket);
    ApiResponse UnlockAchievement(const ApiRequest& request, std::int64_t player);
    ApiResponse ListAchievements(std::int64_t player);
    ApiResponse Top(const ApiRequest& request, int stage);
    ApiResponse Around(const ApiRequest& request, int stage, std::int64_t player);
    ApiResponse Replay(int stage, std::int64_t player);
    ApiResponse Profiles(const ApiRequest& request);
    ApiResponse ReportEvents(const ApiRequest& request);

    ScoreStore& m_store;
    ReplayPool& m_replays;
    ApiSettings m_settings;
    Clock m_clock;
    SeedSource m_seeds;
    RateLimiter m_addressLimiter;
    RateLimiter m_playerLimiter;
    RateLimiter m_registrationLimiter;
    SessionCache m_sessions;
    std::atomic<std::uint64_t> m_databaseErrors{0};
};

ApiResponse ErrorResponse(int status, std::string message);

}  // namespace zorblent::server
