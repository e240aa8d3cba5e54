// Worker threads with a bounded queue: the HTTP front's requests run on them, apart from the
// network threads, and so do the replay checks. A task is refused (never waited for) when the queue is full, so the
// caller can answer 503 at once. A waiting worker is woken only when there is work for it: one
// task, one wake-up, which keeps the hand-over cheap at tens of thousands of requests a second.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zorblent::server {

class WorkPool {
public:
    WorkPool(std::size_t threads, std::size_t queued);
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // False, leaving the task undone, when `queued` tasks already wait or the pool is shut down.
    bool TryPost(std::function<void()> task);
    // Runs the tasks already queued, then stops the threads.
    void Shutdown();

private:
    void Work();

    const std::size_t m_maxQueued;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_tasks;
    std::size_t m_idle = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace zorblent::server
