/*
 * Makes a queued check look like a plain call: the calling thread queues a task, then blocks on a
 * future that a worker fulfils.
 */
#include "server/replays/ReplayPool.h"

#include <future>

namespace zorblent::server {

ReplayPool::ReplayPool(ReplayAssets& assets, std::size_t workers, std::size_t queued)
    : m_assets(assets), m_queue(workers, queued) {}

std::optional<ReplayVerdict> ReplayPool::Check(std::span<const std::uint8_t> file, const ReplayReport& report) {
    std::promise<ReplayVerdict> verdict;
    std::future<ReplayVerdict> answer = verdict.get_future();
    // The task refers to this frame's values: the caller waits for it below.
    const bool queued = m_queue.TryEnqueue([&] {
        try {
            verdict.set_value(CheckReplay(file, report, m_assets));
        } catch (...) {
            // Carried through the promise, the exception is rethrown by get() in the waiting
            // thread instead of escaping into the worker.
            verdict.set_exception(std::current_exception());
        }
    });
    // A refused task never sets the promise, so this must return before get().
    if (!queued) return std::nullopt;
    return answer.get();
}

}  // namespace zorblent::server
