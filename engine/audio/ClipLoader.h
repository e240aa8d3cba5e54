// Makes clips' samples away from the game thread: one worker takes load requests in order. A
// request that was overtaken (the clip was released or asked for again meanwhile) is dropped
// unmade. In immediate mode the request is made at once on the caller's thread, which keeps the
// headless runs deterministic.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace zorblent {

class MixerClip;

enum class LoadMode { Background, Immediate };

class ClipLoader {
public:
    explicit ClipLoader(LoadMode mode) : m_mode(mode) {}
    ~ClipLoader();  // finishes the request at hand and drops the rest
    ClipLoader(const ClipLoader&) = delete;
    ClipLoader& operator=(const ClipLoader&) = delete;

    void Request(MixerClip& clip, std::uint64_t generation);
    // Returns once every request made so far has been made or dropped.
    void WaitUntilIdle();
    // True when no request is waiting or being made.
    bool Idle();

private:
    struct Job {
        MixerClip* clip;
        std::uint64_t generation;
    };
    void Run();

    LoadMode m_mode;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    // Started with the first background request. A plain thread with its own stop flag, as the
    // web build's standard library has no stoppable threads.
    std::thread m_worker;
};

}  // namespace zorblent
