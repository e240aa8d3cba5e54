#include "engine/audio/ClipLoader.h"

#include "engine/audio/MixerClip.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zorblent {

namespace {

// Making a theme frees megabytes of working buffers on this thread, and the allocator keeps a
// thread's freed memory for its next use (and below its sliding size limit, big blocks come from
// the thread's heap rather than their own mapping): hand it back once a clip is made, as this
// thread will not need it until the next stage.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

ClipLoader::~ClipLoader() {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.clear();
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_worker.joinable()) m_worker.join();
}

void ClipLoader::Request(MixerClip& clip, std::uint64_t generation) {
    if (m_mode == LoadMode::Immediate) {
        clip.Make(generation);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({&clip, generation});
        if (!m_worker.joinable()) m_worker = std::thread([this] { Run(); });
    }
    m_wake.notify_one();
}

void ClipLoader::WaitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

bool ClipLoader::Idle() {
    std::lock_guard lock(m_mutex);
    return m_jobs.empty() && !m_busy;
}

void ClipLoader::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping) return;
        const Job job = m_jobs.front();
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        job.clip->Make(job.generation);
        ReturnFreedMemory();
        lock.lock();
        m_busy = false;
        if (m_jobs.empty()) m_idle.notify_all();
    }
}

}  // namespace zorblent
