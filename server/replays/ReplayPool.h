// The workers that play reported rounds through the game's rules. A report's request thread hands
// its replay here and waits for the verdict; the workers are as many as the machine has cores (a
// check is a few milliseconds of one core), and at most `queued` reports wait for one. When that
// many already wait, Check refuses at once, and the report is answered 503 with Retry-After: a
// burst of reports is spread over time by the clients instead of queueing without bound here.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

#include "replay/ReplayCheck.h"
#include "server/base/WorkPool.h"

namespace zorblent::server {

class ReplayPool {
public:
    // `assets` is read by every worker and must outlive the pool.
    ReplayPool(ReplayAssets& assets, std::size_t workers, std::size_t queued);

    // The checker's verdict on `file` for `report`, or nothing when the queue is full.
    std::optional<ReplayVerdict> Check(std::span<const std::uint8_t> file, const ReplayReport& report);

    // What the pool has done so far, for the operator's metrics.
    struct Counts {
        std::uint64_t accepted = 0;
        std::uint64_t refused = 0;
        std::uint64_t queueFull = 0;  // reports turned away because `queued` already waited
        std::uint64_t waiting = 0;    // reports waiting for a worker now
    };
    Counts Tally() const;

private:
    ReplayAssets& m_assets;
    std::atomic<std::uint64_t> m_accepted{0};
    std::atomic<std::uint64_t> m_refused{0};
    std::atomic<std::uint64_t> m_queueFull{0};
    std::atomic<std::int64_t> m_waiting{0};
    // Last: its workers use the counters above until it is destroyed.
    WorkPool m_queue;
};

}  // namespace zorblent::server
