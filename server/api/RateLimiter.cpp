#include "server/api/RateLimiter.h"

#include <algorithm>

#include "server/storage/ScoreStore.h"

namespace zorblent::server {

RateLimiter::RateLimiter(double perSecond, double burst, ScoreStore* shared, std::string scope)
    : m_perSecond(perSecond),
      m_burst(burst),
      m_shared(shared && shared->SharedByProcesses() ? shared : nullptr),
      m_scope(std::move(scope)),
      // A tenth of a second's worth, at most a quarter of the burst, at least one.
      m_leaseSize(std::max<std::int64_t>(1, static_cast<std::int64_t>(std::min(perSecond / 10.0, burst / 4.0)))) {}

bool RateLimiter::Allow(const std::string& key, std::int64_t nowMs) {
    std::unique_lock lock(m_mutex);
    if (m_buckets.size() >= kMaxKeys && !m_buckets.contains(key)) {
        // A bucket that has refilled is the same as a new one: dropping those loses nothing (its
        // unspent lease only goes back to the other processes). One taking a lease is kept.
        std::erase_if(m_buckets, [&](const auto& entry) {
            const double refilled =
                entry.second.tokens + static_cast<double>(nowMs - entry.second.updatedMs) * m_perSecond / 1000.0;
            return refilled >= m_burst && !entry.second.taking;
        });
        if (m_buckets.size() >= kMaxKeys) return false;
    }
    Bucket& bucket = m_buckets.try_emplace(key, Bucket{m_burst, nowMs}).first->second;
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.updatedMs)) / 1000.0;
    bucket.tokens = std::min(m_burst, bucket.tokens + elapsed * m_perSecond);
    bucket.updatedMs = nowMs;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return !m_shared || AllowShared(lock, key, nowMs);
}

bool RateLimiter::AllowShared(std::unique_lock<std::mutex>& lock, const std::string& key, std::int64_t nowMs) {
    // Looked up again after every wait: the map may have rehashed, or dropped the key's bucket.
    auto bucketOf = [&]() -> Bucket& { return m_buckets.try_emplace(key, Bucket{m_burst, nowMs}).first->second; };
    for (;;) {
        Bucket& bucket = bucketOf();
        const bool fresh = nowMs >= bucket.leasedAtMs && nowMs - bucket.leasedAtMs < kLeaseMs;
        if (bucket.leased > 0 && fresh) {
            --bucket.leased;
            return true;
        }
        if (!bucket.taking) break;
        m_leaseTaken.wait(lock);
    }
    bucketOf().taking = true;
    // The database is asked without the lock, so that other keys' requests do not wait for it.
    std::int64_t granted = 0;
    lock.unlock();
    try {
        granted = m_shared->TakeTokens(m_scope + ":" + key, m_leaseSize, m_perSecond, m_burst, nowMs);
    } catch (...) {
        lock.lock();
        bucketOf().taking = false;
        m_leaseTaken.notify_all();
        throw;
    }
    lock.lock();
    Bucket& bucket = bucketOf();
    bucket.taking = false;
    bucket.leased = std::max<std::int64_t>(0, granted - 1);
    bucket.leasedAtMs = nowMs;
    m_leaseTaken.notify_all();
    return granted > 0;
}

}  // namespace zorblent::server
