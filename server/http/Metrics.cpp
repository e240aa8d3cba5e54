/*
 * Counts answered requests by route and status, sorts their times into histograms, and writes all
 * of it out with the refusals and open connections as Prometheus text. Answered and Render share
 * the two maps under one mutex, while refusals and open connections are atomics that change
 * without it, so one rendering is not a snapshot of a single moment. Rendering goes through
 * AppendMetric, which formats one sample at a time.
 */
#include "server/http/Metrics.h"

#include <cstdio>

namespace zorblent::server {
namespace {

// Seconds: from well under a top-3 read to a report whose check waited for a worker.
constexpr double kBounds[] = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};

// Seventeen significant digits bring any double back exactly, and the longest such text fits in 32
// bytes. The bounds pass through here too, so 0.1 becomes the label 0.10000000000000001.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

// These texts are label values: changing one ends its time series and starts another. "other" is
// reached only by a value outside the enum.
std::string_view RefusalName(Refusal reason) {
    switch (reason) {
        case Refusal::HeaderTimeout:
            return "header_timeout";
        case Refusal::BodyTimeout:
            return "body_timeout";
        case Refusal::HeaderTooLarge:
            return "header_too_large";
        case Refusal::TooManyHeaderLines:
            return "too_many_header_lines";
        case Refusal::BodyTooLarge:
            return "body_too_large";
        case Refusal::AmbiguousFraming:
            return "ambiguous_framing";
        case Refusal::UnknownCoding:
            return "unknown_transfer_coding";
        case Refusal::Malformed:
            return "malformed";
        case Refusal::Busy:
            return "busy";
        case Refusal::BodyMemory:
            return "body_memory";
        case Refusal::AddressConnections:
            return "address_connections";
    }
    return "other";
}

void AppendMetric(std::string& out, std::string_view name, std::string_view type, std::string_view help,
                  std::string_view labels, double value) {
    // HELP and TYPE may appear once for a metric name, so callers pass `help` with its first
    // sample and an empty text after. Labels and help are written unescaped, so they must already
    // be valid in the format.
    if (!help.empty()) {
        out.append("# HELP ").append(name).append(" ").append(help).append("\n");
        out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
    }
    out.append(name);
    if (!labels.empty()) out.append("{").append(labels).append("}");
    out.append(" ").append(Number(value)).append("\n");
}

void Metrics::Answered(std::string_view route, int status, double seconds) {
    std::lock_guard lock(m_mutex);
    ++m_requests[{route, status}];
    Histogram& histogram = m_latency[route];
    // Bounds are inclusive, as `le` requires: 0.003 s passes 0.0005, 0.001 and 0.0025 and stops at
    // index 3 (0.005), and so does exactly 0.005 s. 12 s passes all fourteen and lands in the
    // extra slot, index 14.
    int bucket = 0;
    while (bucket < kBuckets && seconds > kBounds[bucket]) ++bucket;
    ++histogram.counts[bucket];
    histogram.sum += seconds;
    ++histogram.count;
}

void Metrics::Render(std::string& out) const {
    std::lock_guard lock(m_mutex);
    const char* help = "HTTP requests answered, by route and status";
    for (const auto& [key, count] : m_requests) {
        const std::string labels =
            "route=\"" + std::string(key.first) + "\",status=\"" + std::to_string(key.second) + "\"";
        AppendMetric(out, "zorblent_http_requests_total", "counter", help, labels, static_cast<double>(count));
        help = "";
    }
    help = "Seconds from a request's header to its answer, by route";
    for (const auto& [route, histogram] : m_latency) {
        const std::string routeLabel = "route=\"" + std::string(route) + "\"";
        // Written by hand because these lines carry the bare name, while the samples below add
        // _bucket, _sum or _count to it.
        if (*help) {
            out.append("# HELP zorblent_http_request_duration_seconds ").append(help).append("\n");
            out.append("# TYPE zorblent_http_request_duration_seconds histogram\n");
            help = "";
        }
        // Each slot holds only its own requests, but the format wants running totals: slots 2, 0,
        // 1 are written as 2, 2, 3. The +Inf line therefore equals the histogram's count.
        std::uint64_t cumulative = 0;
        for (int i = 0; i <= kBuckets; ++i) {
            cumulative += histogram.counts[i];
            const std::string le = i < kBuckets ? Number(kBounds[i]) : "+Inf";
            AppendMetric(out, "zorblent_http_request_duration_seconds_bucket", "", "",
                         routeLabel + ",le=\"" + le + "\"", static_cast<double>(cumulative));
        }
        AppendMetric(out, "zorblent_http_request_duration_seconds_sum", "", "", routeLabel, histogram.sum);
        AppendMetric(out, "zorblent_http_request_duration_seconds_count", "", "", routeLabel,
                     static_cast<double>(histogram.count));
    }
    help = "Requests the HTTP front refused itself, by reason";
    for (int i = 0; i < kRefusalKinds; ++i) {
        // Every reason is written even at zero, so its series exists before the first refusal.
        // kRefusalKinds must grow with the enum, since it sizes m_refusals as well as this loop.
        const std::string labels = "reason=\"" + std::string(RefusalName(static_cast<Refusal>(i))) + "\"";
        AppendMetric(out, "zorblent_http_refusals_total", "counter", help, labels,
                     static_cast<double>(m_refusals[i].load(std::memory_order_relaxed)));
        help = "";
    }
    AppendMetric(out, "zorblent_http_open_connections", "gauge", "Client connections open now", "",
                 static_cast<double>(OpenConnections()));
}

}  // namespace zorblent::server
