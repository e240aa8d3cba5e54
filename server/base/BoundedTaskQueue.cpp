/*
 * Hands tasks from submitting threads to workers, oldest first. Both sides wait on one condition
 * variable, so every change notifies all: a single wake-up could reach a thread that cannot use
 * it. Shutdown sets a flag that workers obey once the deque is empty.
 */
#include "server/base/BoundedTaskQueue.h"

namespace zorblent::server {

BoundedTaskQueue::BoundedTaskQueue(std::size_t threads, std::size_t queued) : m_maxQueued(queued) {
    for (std::size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { Work(); });
}

BoundedTaskQueue::~BoundedTaskQueue() {
    Shutdown();
}

void BoundedTaskQueue::Enqueue(std::function<void()> task) {
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_tasks.size() < m_maxQueued || m_stopping; });
        m_tasks.push_back(std::move(task));
    }
    m_changed.notify_all();
}

bool BoundedTaskQueue::TryEnqueue(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        if (m_tasks.size() >= m_maxQueued || m_stopping) return false;
        m_tasks.push_back(std::move(task));
    }
    m_changed.notify_all();
    return true;
}

void BoundedTaskQueue::Shutdown() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (auto& thread : m_threads) {
        // A joined thread is no longer joinable, so the destructor's call after an explicit
        // Shutdown joins nothing twice.
        if (thread.joinable()) thread.join();
    }
}

void BoundedTaskQueue::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return !m_tasks.empty() || m_stopping; });
            if (m_tasks.empty()) return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // The slot just freed may be what a blocked Enqueue is waiting for.
        m_changed.notify_all();
        task();
    }
}

}  // namespace zorblent::server
