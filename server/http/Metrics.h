// What the HTTP front counts for the operator, rendered in the Prometheus text format: requests by
// route and status, their latency as histograms, the connections open, and the requests refused
// by the front itself, by reason. Every label is a fixed word of the server's own (a route's
// template, a status, a reason), never a value from a request, so no client can grow the set.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace zorblent::server {

enum class Refusal {
    HeaderTimeout,       // 408: the header did not arrive in time
    BodyTimeout,         // 408: the body did not arrive in time
    HeaderTooLarge,      // 431: header bytes
    TooManyHeaderLines,  // 431: header fields
    BodyTooLarge,        // 413: declared or arriving
    AmbiguousFraming,    // 400: conflicting or repeated Content-Length / Transfer-Encoding
    UnknownCoding,       // 501: a transfer coding other than chunked
    Malformed,           // 400: not HTTP/1.1
    Busy,                // 503: the worker pool's queue is full
    BodyMemory,          // 503: bodies in memory at their bound
    AddressConnections,  // 503: the client address has its most connections open
};
constexpr int kRefusalKinds = 11;
std::string_view RefusalName(Refusal reason);

class Metrics {
public:
    void Answered(std::string_view route, int status, double seconds);
    void Refused(Refusal reason) { m_refusals[static_cast<int>(reason)].fetch_add(1, std::memory_order_relaxed); }
    void ConnectionOpened() { m_open.fetch_add(1, std::memory_order_relaxed); }
    void ConnectionClosed() { m_open.fetch_sub(1, std::memory_order_relaxed); }
    std::int64_t OpenConnections() const { return m_open.load(std::memory_order_relaxed); }

    // Appends every metric above to `out`.
    void Render(std::string& out) const;

private:
    static constexpr int kBuckets = 14;
    struct Histogram {
        std::uint64_t counts[kBuckets + 1] = {};  // the last: above every bound
        double sum = 0;
        std::uint64_t count = 0;
    };

    mutable std::mutex m_mutex;
    // Route names are the server's own static texts, so views of them stay valid.
    std::map<std::pair<std::string_view, int>, std::uint64_t> m_requests;
    std::map<std::string_view, Histogram> m_latency;
    std::atomic<std::uint64_t> m_refusals[kRefusalKinds] = {};
    std::atomic<std::int64_t> m_open{0};
};

// One sample line, "name{labels} value\n", after its HELP and TYPE lines when `help` is not empty.
void AppendMetric(std::string& out, std::string_view name, std::string_view type, std::string_view help,
                  std::string_view labels, double value);

}  // namespace zorblent::server
