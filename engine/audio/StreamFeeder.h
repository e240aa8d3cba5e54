// The mixer's feeding thread: keeps each streamed clip's ring filled ahead of its voice. It looks
// every few milliseconds (a ring holds well over a second, so a late look is never heard) and at
// once when woken by a seek. In immediate mode there is no thread: whoever drives the mixer feeds
// it with FeedAll, which keeps headless runs and tests deterministic.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/ClipLoader.h"
#include "engine/audio/MusicStream.h"

namespace zorblent {

class StreamFeeder {
public:
    StreamFeeder(std::mutex& mixLock, LoadMode mode) : m_mixLock(mixLock), m_mode(mode) {}
    ~StreamFeeder();
    StreamFeeder(const StreamFeeder&) = delete;
    StreamFeeder& operator=(const StreamFeeder&) = delete;

    void Add(std::shared_ptr<MusicStream> stream);
    void Remove(const MusicStream* stream);
    // A voice moved: feed now rather than at the next look. Safe with the mixer's lock held.
    void Wake() {
        m_woken = true;
        m_wake.notify_one();
    }
    // One round of feeding on the caller's thread.
    void FeedAll();

private:
    void Run();

    std::mutex& m_mixLock;
    LoadMode m_mode;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::shared_ptr<MusicStream>> m_streams;
    // A copy taken for each round, reserved as streams are added, so a round allocates nothing and
    // a stream let go meanwhile lives until the round is done with it.
    std::vector<std::shared_ptr<MusicStream>> m_round;
    bool m_stopping = false;
    std::atomic<bool> m_woken{false};
    std::thread m_worker;  // started with the first stream, in background mode
};

}  // namespace zorblent
