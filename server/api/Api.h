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

#include "server/api/RateLimiter.h"
#include "server/api/SessionCache.h"
#include "server/replays/ReplayPool.h"
#include "server/storage/ScoreStore.h"

namespace zorblent::server {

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
};

using Clock = std::function<std::int64_t()>;  // milliseconds since the epoch
std::int64_t SystemMilliseconds();

class Api {
public:
    Api(ScoreStore& store, ReplayPool& replays, ApiSettings settings, Clock clock = SystemMilliseconds);
    // Never throws: a database failure answers 503 (and is logged and counted).
    ApiResponse Handle(const ApiRequest& request);
    std::uint64_t DatabaseErrors() const { return m_databaseErrors.load(std::memory_order_relaxed); }

private:
    ApiResponse Dispatch(const ApiRequest& request);
    // The player whose token the request carries, when it is valid, unexpired and that player's;
    // otherwise the refusal.
    std::variant<std::int64_t, ApiResponse> Authorize(const ApiRequest& request, std::int64_t pathPlayer);

    ApiResponse RegisterDevice();
    ApiResponse SignIn(const ApiRequest& request);
    ApiResponse SetName(const ApiRequest& request, std::int64_t player);
    ApiResponse ReportScore(const ApiRequest& request, std::int64_t player);
    ApiResponse UnlockAchievement(const ApiRequest& request, std::int64_t player);
    ApiResponse ListAchievements(std::int64_t player);
    ApiResponse Top(const ApiRequest& request, int stage);
    ApiResponse Around(const ApiRequest& request, int stage, std::int64_t player);
    ApiResponse Replay(int stage, std::int64_t player);
    ApiResponse Profiles(const ApiRequest& request);

    ScoreStore& m_store;
    ReplayPool& m_replays;
    ApiSettings m_settings;
    Clock m_clock;
    RateLimiter m_addressLimiter;
    RateLimiter m_playerLimiter;
    SessionCache m_sessions;
    std::atomic<std::uint64_t> m_databaseErrors{0};
};

ApiResponse ErrorResponse(int status, std::string message);

}  // namespace zorblent::server
