/*
 * Keeps the rings of loaded streams filled, from a worker thread or by direct calls to FeedAll. In
 * background mode the first Add starts the worker, which feeds the streams, waits for a wake or
 * the look interval, and goes round again until the destructor stops it.
 */
#include "engine/audio/StreamFeeder.h"

#include <algorithm>
#include <chrono>

namespace zorblent {

namespace {

// How often the feeder looks at its rings: a ring of 1.49 s drains by 0.02 s between looks.
constexpr auto kLookInterval = std::chrono::milliseconds(20);

}  // namespace

StreamFeeder::~StreamFeeder() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_worker.joinable()) m_worker.join();
}

void StreamFeeder::Add(std::shared_ptr<MusicStream> stream) {
    {
        std::lock_guard lock(m_mutex);
        m_streams.push_back(std::move(stream));
        // The flag outlasts the notify, so a wake that comes while the worker is feeding is not
        // lost.
        m_woken = true;
        m_round.reserve(m_streams.size());
        if (m_mode == LoadMode::Background && !m_worker.joinable()) m_worker = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
}

void StreamFeeder::Remove(const MusicStream* stream) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_streams, [stream](const auto& s) { return s.get() == stream; });
}

void StreamFeeder::FeedAll() {
    {
        std::lock_guard lock(m_mutex);
        m_round.assign(m_streams.begin(), m_streams.end());
    }
    // m_mutex must be free here: clips call Add and Remove with the mix lock held, and Feed takes
    // that lock, so holding m_mutex across it could deadlock.
    for (const auto& stream : m_round) stream->Feed(m_mixLock);
    m_round.clear();
}

void StreamFeeder::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        lock.unlock();
        FeedAll();
        lock.lock();
        const auto woken = [this] { return m_stopping || m_woken.exchange(false); };
        // With nothing to feed it sleeps until a stream comes.
        if (m_streams.empty()) {
            m_wake.wait(lock, woken);
        } else {
            m_wake.wait_for(lock, kLookInterval, woken);
        }
    }
}

}  // namespace zorblent
