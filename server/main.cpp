// zorblent-server: the game's score server. Serves the JSON API on one address (and health and
// metrics on another, when asked) until SIGINT or SIGTERM, on an SQLite file or a PostgreSQL
// database that several processes may share. Logs one JSON object a line on standard error.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include "server/JsonLogSink.h"
#include "server/ServerOptions.h"
#include "server/http/AdminService.h"
#include "server/http/ApiService.h"
#include "server/storage/Schema.h"

using namespace zorblent;
using namespace zorblent::server;

namespace {

// Descriptors kept for the database's connections and files besides the clients' connections.
constexpr std::size_t kReservedDescriptors = 256;

// Every connection is a descriptor: the soft limit (often 1024) is raised to the hard one.
// Answers the limit in force.
std::size_t RaiseDescriptorLimit() {
    rlimit limit{};
    // Without an answer from the system, the common soft limit of 1024 is assumed.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    const rlim_t before = limit.rlim_cur;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        // The struct already holds the wished value, so a failed raise puts the old one back; the
        // log line and the caller then see the limit really in force.
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) limit.rlim_cur = before;
    }
    LogInfo("server", "file descriptor limit " + std::to_string(limit.rlim_cur) +
                          (limit.rlim_cur != before ? " (raised from " + std::to_string(before) + ")" : ""));
    return static_cast<std::size_t>(limit.rlim_cur);
}

std::string Address(const std::string& host, int port) {
    return host + ":" + std::to_string(port);
}

void AppendServerMetrics(std::string& out, const Metrics& http, const ReplayPool& replays, const Api& api) {
    http.Render(out);
    const ReplayPool::Counts counts = replays.Tally();
    // The three outcomes are samples of one metric, so only the first passes the help text.
    const char* help = "Replays of reports played, by outcome (queue_full: turned away with 503)";
    AppendMetric(out, "zorblent_replay_checks_total", "counter", help, "outcome=\"accepted\"",
                 static_cast<double>(counts.accepted));
    AppendMetric(out, "zorblent_replay_checks_total", "", "", "outcome=\"refused\"",
                 static_cast<double>(counts.refused));
    AppendMetric(out, "zorblent_replay_checks_total", "", "", "outcome=\"queue_full\"",
                 static_cast<double>(counts.queueFull));
    AppendMetric(out, "zorblent_replay_queue_depth", "gauge", "Reports waiting for a replay checker now", "",
                 static_cast<double>(counts.waiting));
    AppendMetric(out, "zorblent_database_errors_total", "counter", "Requests that failed on the database", "",
                 static_cast<double>(api.DatabaseErrors()));
}

}  // namespace

// Exits with 2 for bad options, 1 when the server cannot start or an exception reaches the end,
// and 0 after a drain. What can fail at startup (assets, database, certificate, ports) comes
// before the first Start, so no client is served by a half-made server.
int main(int argc, char** argv) {
    auto parsed = ParseServerOptions(argc, argv);
    // Printed plainly, because the log sink is not set yet.
    if (auto* error = std::get_if<OptionsError>(&parsed)) {
        std::cerr << error->message;
        return 2;
    }
    auto options = std::get<ServerOptions>(parsed);
    // Declared outside the try block, so it outlives the servers that log through it and still
    // serves the catch below.
    JsonLogSink log(stderr);
    SetLogSink(&log);

    // The signals are taken by this thread with sigwait once the server runs.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this must come before any is
    // started. A thread with SIGTERM unblocked could take it by its default action and end the
    // process without a drain.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a socket whose client has gone would otherwise raise SIGPIPE and kill the
    // process; ignored, the write just fails with EPIPE.
    signal(SIGPIPE, SIG_IGN);

    const std::size_t descriptors = RaiseDescriptorLimit();
    // The size of the database pool below. Slow workers add at most as many connections as there
    // are quick ones: 16 and 16 give 32, 4 quick and 16 slow give 8.
    const std::size_t connections = options.http.threads + std::min(options.http.slowThreads, options.http.threads);
    // A limit of 1024 with 32 database connections leaves 1024 - 256 - 32 = 736 clients. The
    // comparison comes first because the unsigned subtraction would wrap to a huge number; when
    // nothing is left, 16 are still allowed.
    const std::size_t room =
        descriptors > kReservedDescriptors + connections ? descriptors - kReservedDescriptors - connections : 16;
    // Zero asks for as many as the descriptors allow; a larger wish than that is cut down with a
    // warning.
    if (options.http.maxConnections == 0) {
        options.http.maxConnections = room;
    } else if (options.http.maxConnections > room) {
        LogWarning("server", "at most " + std::to_string(room) + " client connections, not " +
                                 std::to_string(options.http.maxConnections) + ", for want of file descriptors");
        options.http.maxConnections = room;
    }

    ReplayAssets assets;
    std::string assetError;
    if (!assets.Read(options.assetDir, &assetError)) {
        LogError("server", "cannot play replays: " + assetError);
        return 1;
    }
    try {
        // The order of declarations from here on matters: locals are destroyed in reverse, so the
        // HTTP servers go before the services, metrics, replay pool and store that they reach by
        // reference.
        ScoreStore store(OpenDatabase(options.database), connections);
        if (const int found = store.SchemaVersionFound(); found == 0) {
            LogInfo("database", "a new database, made at schema version " + std::to_string(kSchemaVersion));
        } else if (found != kSchemaVersion) {
            LogInfo("database",
                    "schema upgraded from version " + std::to_string(found) + " to " + std::to_string(kSchemaVersion));
        }
        ReplayPool replays(assets, options.replayWorkers, options.replayQueue);
        Api api(store, replays, options.api);
        Metrics metrics;
        ApiService apiService(api, options.http.trustedProxy);
        // The database answers when a board's first place can be read.
        AdminService adminService([&store] { return (store.Top(0, 1), true); },
                                  [&](std::string& out) { AppendServerMetrics(out, metrics, replays, api); });

        HttpServer server(apiService, options.http, &metrics);
        if (!options.tls.certificate.empty()) server.UseTls(options.tls);
        if (options.logRequests) {
            server.ObserveRequests(
                [&log](std::string_view route, int status, double seconds) { log.Request(route, status, seconds); });
        }
        // With port 0 the system picks one, so the messages after this use the returned `port`,
        // not the option.
        const int port = server.Bind(options.host, options.port);
        if (port < 0) {
            LogError("server", "cannot listen on " + Address(options.host, options.port));
            return 1;
        }
        // The operator's address: a few threads, a few connections, plain HTTP.
        std::optional<HttpServer> admin;
        int adminPort = -1;
        if (!options.adminHost.empty()) {
            HttpLimits adminLimits;
            adminLimits.ioThreads = 1;
            adminLimits.threads = 2;
            adminLimits.queued = 16;
            adminLimits.slowThreads = 1;
            adminLimits.maxConnections = 64;
            // Built in place, since HttpServer can be neither copied nor moved. It is given no
            // metrics, so health checks and scrapes do not count among the players' requests.
            admin.emplace(adminService, adminLimits);
            adminPort = admin->Bind(options.adminHost, options.adminPort);
            if (adminPort < 0) {
                LogError("server", "cannot listen on " + Address(options.adminHost, options.adminPort));
                return 1;
            }
        }
        // Both addresses are bound by now, so a taken admin port ends the program before any
        // client is answered.
        server.Start();
        if (admin) admin->Start();
        // Said on standard output, for whoever started the server and waits for its port.
        std::cout << "zorblent-server: listening on " << Address(options.host, port) << std::endl;
        if (admin) std::cout << "zorblent-server: admin on " << Address(options.adminHost, adminPort) << std::endl;
        LogInfo("server", "started: serving " + std::string(options.tls.certificate.empty() ? "http" : "https") +
                              " on " + Address(options.host, port) +
                              (admin ? ", health and metrics on " + Address(options.adminHost, adminPort) : "") +
                              ", up to " + std::to_string(options.http.maxConnections) + " connections");

        int received = 0;
        // The signals stay blocked after this returns, so a second SIGTERM is left pending and
        // does not cut the drain short.
        sigwait(&signals, &received);
        LogInfo("server", std::string("stopping on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT") +
                              ": no new connections; answering the requests in flight (at most " +
                              std::to_string(options.drainSeconds) + " s)");
        // The admin server stops only after the drain, so health and metrics can still be read
        // while the last requests finish.
        server.Drain(std::chrono::seconds(options.drainSeconds));
        if (admin) admin->Stop();
        LogInfo("server", "stopped");
        return 0;
    } catch (const std::exception& error) {
        LogError("server", error.what());
        return 1;
    }
}
