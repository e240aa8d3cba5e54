// The command line of zorblent-server.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "server/api/Api.h"
#include "server/http/HttpServer.h"

namespace zorblent::server {

// One replay checker for each of the machine's cores.
std::size_t DefaultReplayWorkers();

struct ServerOptions {
    std::string database;
    std::string host = "127.0.0.1";
    int port = 8080;
    ApiSettings api;
    HttpLimits http;
    TlsFiles tls;  // both empty: plain HTTP
    // The operator's address (health and metrics); an empty host: not served.
    std::string adminHost;
    int adminPort = 0;
    int drainSeconds = 10;
    bool logRequests = false;
    // The scene and language files a replay is played with.
    std::string assetDir = ZORBLENT_SOURCE_ASSET_DIR;
    std::size_t replayWorkers = DefaultReplayWorkers();
    std::size_t replayQueue = 64;
};

struct OptionsError {
    std::string message;
};

// Parses argv; `--help` and every mistake come back as an OptionsError carrying the usage.
std::variant<ServerOptions, OptionsError> ParseServerOptions(int argc, const char* const* argv);

}  // namespace zorblent::server
