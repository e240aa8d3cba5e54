/*
 * Turns the command line into a `ServerOptions`, starting from the defaults and overwriting a
 * field for each flag given. The first mistake ends the parse with an `OptionsError`, so a caller
 * gets complete options or a message, never a half-filled set. Numbers go through `Number` and
 * addresses through `HostPort`, which both answer with an empty optional for text they refuse.
 * What depends on several flags together is checked or worked out after the loop, when the flags'
 * order no longer matters.
 */
#include "server/ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>

namespace zorblent::server {
namespace {

constexpr const char* kUsage =
    "usage: zorblent-server --db PATH-OR-URL [--listen HOST:PORT] [options]\n"
    "  --db PATH-OR-URL          an SQLite file (created when missing) or postgresql://...\n"
    "  --listen HOST:PORT        address to serve (default 127.0.0.1:8080; port 0 picks one)\n"
    "  --threads N               requests worked on at once, each with a database connection (default 16)\n"
    "  --io-threads N            network threads (default: one per core)\n"
    "  --max-connections N       connections open at once (default: as many as file descriptors allow)\n"
    "  --address-connections N   connections one client address may hold open (default 256)\n"
    "  --header-timeout SECONDS  a request's whole header must arrive within this (default 10)\n"
    "  --idle-timeout SECONDS    a kept-alive connection with no request is closed after this (default 30)\n"
    "  --tls-cert FILE           serve TLS with this PEM certificate chain (with --tls-key)\n"
    "  --tls-key FILE            the certificate's PEM private key\n"
    "  --admin-listen HOST:PORT  serve GET /healthz and GET /metrics there (default: not served)\n"
    "  --drain-seconds N         on SIGTERM, how long requests in flight may take (default 10)\n"
    "  --log-requests            log one line for each request (route, status, duration)\n"
    "  --token-lifetime SECONDS  how long a sign-in token is valid (default 86400)\n"
    "  --address-rate N          requests a second per client address (default 50, burst twice that)\n"
    "  --player-rate N           requests a second per player (default 10, burst three times that)\n"
    "  --trusted-proxy ADDRESS   a load balancer whose X-Forwarded-For names the client (default none)\n"
    "  --replay-workers N        reports' replays checked at once (default: one per core)\n"
    "  --replay-queue N          reports waiting for a replay check before 503 (default 64)\n"
    "  --assets DIR              the game's scene and language files, for playing replays\n";

// Accepts `text` only when all of it is a number from `min` to `max`, both included. `from_chars`
// stops at the first character it cannot use, so "12x" parses as 12 and is refused because `end`
// is not the end of the text. Empty text and a number too large for `T` come back as an error, not
// as a wrapped value.
template <typename T>
std::optional<T> Number(std::string_view text, T min, T max) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

// HOST:PORT, the port 0 to 65535.
std::optional<std::pair<std::string, int>> HostPort(std::string_view value) {
    // The last colon splits, so a host may hold colons itself: "[::1]:8080" gives the host
    // "[::1]", brackets kept, and the port 8080.
    const auto colon = value.rfind(':');
    // The `npos` test has to come first: `npos + 1` wraps to 0, and a bare "8080" would then be
    // read as a port without a host.
    auto port = colon == std::string_view::npos ? std::nullopt : Number<int>(value.substr(colon + 1), 0, 65535);
    // A colon at position 0 means an empty host, so ":8080" is refused too.
    if (!port || colon == 0) return std::nullopt;
    return std::pair<std::string, int>(std::string(value.substr(0, colon)), *port);
}

}  // namespace

std::size_t DefaultReplayWorkers() {
    // `hardware_concurrency` may return 0 when the number of cores cannot be told; at least one
    // worker is kept, or no replay would be checked.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::variant<ServerOptions, OptionsError> ParseServerOptions(int argc, const char* const* argv) {
    ServerOptions options;
    options.http.maxConnections = 0;  // unless given: as many as the descriptor limit leaves room for
    auto fail = [](const std::string& message) { return OptionsError{message + "\n" + kUsage}; };
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help" || flag == "-h") return OptionsError{kUsage};
        // The one option without a value. It has to be handled before the lines below, which would
        // report a missing value or take the next flag as its value.
        if (flag == "--log-requests") {
            options.logRequests = true;
            continue;
        }
        if (i + 1 >= argc) return fail("missing value after " + std::string(flag));
        // Moves `i` past the value, so that the loop's own step lands on the next flag. A flag
        // given twice overwrites its earlier value.
        const std::string_view value = argv[++i];
        if (flag == "--db") {
            options.database = value;
        } else if (flag == "--listen" || flag == "--admin-listen") {
            auto address = HostPort(value);
            if (!address) return fail(std::string(flag) + " wants HOST:PORT, not " + std::string(value));
            if (flag == "--listen") {
                std::tie(options.host, options.port) = *address;
            } else {
                std::tie(options.adminHost, options.adminPort) = *address;
            }
        } else if (flag == "--tls-cert") {
            options.tls.certificate = value;
        } else if (flag == "--tls-key") {
            options.tls.key = value;
        } else if (flag == "--io-threads") {
            auto n = Number<std::size_t>(value, 1, 1024);
            if (!n) return fail("--io-threads wants 1 to 1024");
            options.http.ioThreads = *n;
        } else if (flag == "--address-connections") {
            auto n = Number<std::size_t>(value, 1, 1000000);
            if (!n) return fail("--address-connections wants 1 to 1000000");
            options.http.connectionsPerAddress = *n;
        } else if (flag == "--header-timeout" || flag == "--idle-timeout" || flag == "--drain-seconds") {
            auto n = Number<int>(value, 1, 3600);
            if (!n) return fail(std::string(flag) + " wants 1 to 3600 seconds");
            if (flag == "--header-timeout") options.http.headerTimeoutSeconds = *n;
            if (flag == "--idle-timeout") options.http.idleTimeoutSeconds = *n;
            if (flag == "--drain-seconds") options.drainSeconds = *n;
        } else if (flag == "--threads") {
            auto n = Number<std::size_t>(value, 1, 1024);
            if (!n) return fail("--threads wants 1 to 1024");
            options.http.threads = *n;
        } else if (flag == "--max-connections") {
            auto n = Number<std::size_t>(value, 2, 1000000);
            if (!n) return fail("--max-connections wants 2 to 1000000");
            options.http.maxConnections = *n;
        } else if (flag == "--token-lifetime") {
            auto n = Number<std::int64_t>(value, 1, 365LL * 24 * 3600);
            if (!n) return fail("--token-lifetime wants 1 to 31536000 seconds");
            options.api.tokenLifetimeSeconds = *n;
        } else if (flag == "--trusted-proxy") {
            options.http.trustedProxy = value;
        } else if (flag == "--assets") {
            options.assetDir = value;
        } else if (flag == "--replay-workers" || flag == "--replay-queue") {
            auto n = Number<std::size_t>(value, 1, 4096);
            if (!n) return fail(std::string(flag) + " wants 1 to 4096");
            (flag == "--replay-workers" ? options.replayWorkers : options.replayQueue) = *n;
        } else if (flag == "--address-rate" || flag == "--player-rate") {
            auto n = Number<int>(value, 1, 10000000);
            if (!n) return fail(std::string(flag) + " wants 1 to 10000000");
            if (flag == "--address-rate") {
                options.api.addressRequestsPerSecond = *n;
                // The burst follows the rate, so setting one flag changes both: `--address-rate
                // 20` allows a burst of 40, and `--player-rate 20` below one of 60.
                options.api.addressBurst = 2.0 * *n;
            } else {
                options.api.playerRequestsPerSecond = *n;
                options.api.playerBurst = 3.0 * *n;
            }
        } else {
            return fail("unknown option " + std::string(flag));
        }
    }
    // Also catches `--db` given with an empty value.
    if (options.database.empty()) return fail("--db is required");
    // True when just one of the two is given; both or neither pass.
    if (options.tls.certificate.empty() != options.tls.key.empty()) {
        return fail("--tls-cert and --tls-key go together");
    }
    // A report waits on the replay checkers: enough report workers that the checkers' own queue
    // fills (and answers 503) before reports queue up here.
    options.http.slowThreads = options.replayWorkers + options.replayQueue + 4;
    // Both limits use the final worker and queue counts: 8 workers and a queue of 64 give 8 + 64 +
    // 4 = 76 slow threads and 64 waiting requests.
    options.http.slowQueued = options.replayQueue;
    return options;
}

}  // namespace zorblent::server
