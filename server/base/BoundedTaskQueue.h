// A pool of `threads` workers with at most `queued` tasks waiting for one. The HTTP front serves its
// connections through one: past the cap the accepting thread itself waits (Enqueue), so further
// clients stay in the kernel's small accept backlog (and are refused once it is full) instead of
// piling up in memory. The replay checkers' pool is one too, which refuses instead of waiting
// (TryEnqueue).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zorblent::server {

class BoundedTaskQueue final {
public:
    BoundedTaskQueue(std::size_t threads, std::size_t queued);
    ~BoundedTaskQueue();
    BoundedTaskQueue(const BoundedTaskQueue&) = delete;
    BoundedTaskQueue& operator=(const BoundedTaskQueue&) = delete;
    // Waits while `queued` tasks already wait (never once the queue is shut down).
    void Enqueue(std::function<void()> task);
    // False, leaving the task undone, when `queued` tasks already wait or the queue is shut down.
    bool TryEnqueue(std::function<void()> task);
    // Runs the tasks already queued, then stops and joins the workers.
    void Shutdown();

private:
    void Work();

    std::size_t m_maxQueued;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace zorblent::server
