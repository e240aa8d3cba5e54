/*
 * Runs posted tasks on worker threads, oldest first, with the deque, the idle count and the stop
 * flag all kept under one mutex.
 */
#include "server/base/WorkPool.h"

namespace zorblent::server {

WorkPool::WorkPool(std::size_t threads, std::size_t queued) : m_maxQueued(queued) {
    for (std::size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() {
    Shutdown();
}

bool WorkPool::TryPost(std::function<void()> task) {
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || m_tasks.size() >= m_maxQueued) return false;
        m_tasks.push_back(std::move(task));
        // With no worker idle, no wake-up is lost: a busy one looks at the deque again, under the
        // lock, before it waits.
        wake = m_idle > 0;
    }
    if (wake) m_ready.notify_one();
    return true;
}

void WorkPool::Shutdown() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_ready.notify_all();
    for (auto& thread : m_threads) {
        if (thread.joinable()) thread.join();
    }
}

void WorkPool::Work() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        while (m_tasks.empty() && !m_stopping) {
            ++m_idle;
            m_ready.wait(lock);
            --m_idle;
        }
        // Stopping alone does not end a worker: with two tasks left at shutdown, both are taken
        // before any worker returns here.
        if (m_tasks.empty()) return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        task = nullptr;  // what it holds goes before the lock is taken again
        lock.lock();
    }
}

}  // namespace zorblent::server
