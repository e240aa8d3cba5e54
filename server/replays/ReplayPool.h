// The workers that play reported rounds through the game's rules. A report's request thread hands
// its replay here and waits for the verdict; the workers are as many as the machine has cores (a
// check is a few milliseconds of one core), and at most `queued` reports wait for one. When that
// many already wait, Check refuses at once, and the report is answered 503 with Retry-After: a
// burst of reports is spread over time by the clients instead of queueing without bound here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "replay/ReplayCheck.h"
#include "server/base/BoundedTaskQueue.h"

namespace zorblent::server {

class ReplayPool {
public:
    // `assets` is read by every worker and must outlive the pool.
    ReplayPool(ReplayAssets& assets, std::size_t workers, std::size_t queued);

    // The checker's verdict on `file` for `report`, or nothing when the queue is full.
    std::optional<ReplayVerdict> Check(std::span<const std::uint8_t> file, const ReplayReport& report);

private:
    ReplayAssets& m_assets;
    BoundedTaskQueue m_queue;
};

}  // namespace zorblent::server
