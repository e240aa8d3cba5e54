// The HTTP/1.1 front: many connections on a few network threads, and the requests' work on pools
// of their own, so that a slow client costs a socket and a few hundred bytes, never a thread.
// Quick requests (they touch the database) run on one bounded pool, slow ones (a report, which
// waits for its replay's check) on another, so that reads keep being answered while the replay
// checkers are full. Every limit is answered as HTTP says: a header that does not arrive in time
// (408), one too large or of too many fields (431), a body over its route's cap, declared or
// arriving, chunked or not (413), a length that is ambiguous (400), a pool whose queue is full
// (503 with Retry-After). Pipelined requests are answered in order, and a client that half-closes
// its side still gets its answers. TLS (1.2 and 1.3) when given a certificate and its key.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/http/HttpMessage.h"
#include "server/http/Metrics.h"

namespace zorblent::server {

struct HttpLimits {
    std::size_t ioThreads = 0;  // network threads; 0: one per core
    std::size_t threads = 16;   // workers for quick requests (each may hold a database connection)
    std::size_t queued = 1024;  // quick requests waiting for a worker before 503
    std::size_t slowThreads = 16;
    std::size_t slowQueued = 64;
    std::size_t maxConnections = 20000;  // past that, new clients wait in the kernel's accept backlog
    // Connections one client address may hold open; the trusted proxy's are not counted.
    std::size_t connectionsPerAddress = 256;
    int headerTimeoutSeconds = 10;  // for the whole header, from its first byte (or the connection's start)
    int idleTimeoutSeconds = 30;    // a kept-alive connection with no request
    int bodyTimeoutSeconds = 30;    // for the whole body
    int writeTimeoutSeconds = 10;   // for the whole answer
    std::size_t headerBytes = 8192;
    std::size_t headerFields = 64;
    // Request bodies held in memory at once, reserved as their header arrives (a chunked body
    // reserves its route's cap): past that a request is answered 503, so that a flood of large
    // bodies cannot grow the server.
    std::size_t bodyMemoryBytes = 64u << 20;
    // The load balancer's address: all clients come through it, so it has no per-address cap.
    std::string trustedProxy;
};

struct TlsFiles {
    std::string certificate;  // PEM, the server's certificate first, then its chain
    std::string key;          // PEM
};

// Called after each answer, for the request log: the route's fixed name, the status, seconds
// from the header's arrival to the answer.
using RequestObserver = std::function<void(std::string_view route, int status, double seconds)>;

class HttpServer {
public:
    // `metrics`, when given, must outlive the server.
    HttpServer(HttpService& service, HttpLimits limits, Metrics* metrics = nullptr);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Serves TLS instead of plain HTTP. Throws std::runtime_error naming the file it could not use.
    void UseTls(const TlsFiles& files);
    void ObserveRequests(RequestObserver observer);
    // Binds `host` at `port` (0: any free port); the port bound, or -1.
    int Bind(const std::string& host, int port);
    // Starts the network threads and returns.
    void Start();
    bool Running() const;
    // Takes no new connection, closes those waiting for a request, answers the requests already
    // arriving or in work (for at most `deadline`), then stops.
    void Drain(std::chrono::milliseconds deadline);
    // Stops at once; a request in work still completes but its answer may be dropped.
    void Stop();

    std::int64_t OpenConnections() const;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace zorblent::server
