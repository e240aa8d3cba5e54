// Carries HTTP requests to the API: httplib's server with a body limit, read and write timeouts,
// a bounded keep-alive, a cap on connections, and JSON errors for what httplib refuses itself
// (too large, malformed, unknown method). Request logs name no header and no body, so no secret
// or token is ever written out.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "server/api/Api.h"

namespace zorblent::server {

struct HttpLimits {
    std::size_t threads = 16;
    std::size_t maxConnections = 256;
    int readTimeoutSeconds = 5;
    int writeTimeoutSeconds = 5;
    int keepAliveSeconds = 5;
    // The load balancer's address, whose X-Forwarded-For is believed; empty: none.
    std::string trustedProxy;
};

class HttpServer {
public:
    HttpServer(Api& api, HttpLimits limits);
    // Binds `host` at `port` (0: any free port); the port bound, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop; false when serving could not start.
    bool Serve();
    // True once Serve accepts connections; Stop before then would be lost.
    bool Running() const;
    void Stop();

private:
    Api& m_api;
    httplib::Server m_server;
    int m_listenSocket = -1;
};

}  // namespace zorblent::server
