/*
 * Runs each replay check on a worker while the calling thread blocks on a future for its verdict.
 * The counters are independent numbers for the metrics and order nothing else, so relaxed atomics
 * are enough.
 */
#include "server/replays/ReplayPool.h"

#include <algorithm>
#include <future>

namespace zorblent::server {

ReplayPool::ReplayPool(ReplayAssets& assets, std::size_t workers, std::size_t queued)
    : m_assets(assets), m_queue(workers, queued) {}

std::optional<ReplayVerdict> ReplayPool::Check(std::span<const std::uint8_t> file, const ReplayReport& report) {
    std::promise<ReplayVerdict> verdict;
    std::future<ReplayVerdict> answer = verdict.get_future();
    // The task refers to this frame's values: the caller waits for it below.
    m_waiting.fetch_add(1, std::memory_order_relaxed);
    // The report is counted as waiting before it is posted, because a worker may take it and count
    // it down before TryPost returns. A refused post undoes the count itself.
    const bool queued = m_queue.TryPost([&] {
        m_waiting.fetch_sub(1, std::memory_order_relaxed);
        try {
            ReplayVerdict checked = CheckReplay(file, report, m_assets);
            (checked.accepted ? m_accepted : m_refused).fetch_add(1, std::memory_order_relaxed);
            verdict.set_value(std::move(checked));
        } catch (...) {
            // The promise lives in the caller's frame, so an exception not passed on would leave
            // the caller waiting forever. Such a check counts as neither accepted nor refused.
            verdict.set_exception(std::current_exception());
        }
    });
    if (!queued) {
        m_waiting.fetch_sub(1, std::memory_order_relaxed);
        m_queueFull.fetch_add(1, std::memory_order_relaxed);
        return std::nullopt;
    }
    return answer.get();
}

ReplayPool::Counts ReplayPool::Tally() const {
    // The count is signed; a negative value cast to unsigned would show as an enormous queue,
    // hence the floor at zero.
    const auto waiting = m_waiting.load(std::memory_order_relaxed);
    return {m_accepted.load(std::memory_order_relaxed), m_refused.load(std::memory_order_relaxed),
            m_queueFull.load(std::memory_order_relaxed),
            static_cast<std::uint64_t>(std::max<std::int64_t>(0, waiting))};
}

}  // namespace zorblent::server
