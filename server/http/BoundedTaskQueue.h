// The HTTP server's thread pool with a cap on connections: `threads` connections are served at
// once and at most `queued` more wait for a thread. Past that the accepting thread itself waits, so
// further clients stay in the kernel's small accept backlog (and are refused once it is full)
// instead of piling up in memory. The replay checkers' pool is one too, which refuses instead of
// waiting (TryEnqueue).
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zorblent::server {

class BoundedTaskQueue final : public httplib::TaskQueue {
public:
    BoundedTaskQueue(std::size_t threads, std::size_t queued);
    ~BoundedTaskQueue() override;
    void enqueue(std::function<void()> task) override;
    // False, leaving the task undone, when `queued` tasks already wait or the queue is shut down.
    bool TryEnqueue(std::function<void()> task);
    void shutdown() override;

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
