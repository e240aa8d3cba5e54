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
    {
        std::lock_guard lock(m_mutex);
        if (m_buckets.size() >= kMaxKeys && !m_buckets.contains(key)) {
            // A bucket that has refilled is the same as a new one: dropping those loses nothing
            // (its unspent lease only goes back to the other processes).
            std::erase_if(m_buckets, [&](const auto& entry) {
                const double refilled =
                    entry.second.tokens + static_cast<double>(nowMs - entry.second.updatedMs) * m_perSecond / 1000.0;
                return refilled >= m_burst;
            });
            if (m_buckets.size() >= kMaxKeys) return false;
        }
        auto [it, inserted] = m_buckets.try_emplace(key, Bucket{m_burst, nowMs});
        Bucket& bucket = it->second;
        const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.updatedMs)) / 1000.0;
        bucket.tokens = std::min(m_burst, bucket.tokens + elapsed * m_perSecond);
        bucket.updatedMs = nowMs;
        if (bucket.tokens < 1.0) return false;
        bucket.tokens -= 1.0;
        if (!m_shared) return true;
        if (bucket.leased > 0 && nowMs - bucket.leasedAtMs < kLeaseMs && nowMs >= bucket.leasedAtMs) {
            --bucket.leased;
            return true;
        }
    }
    return AllowShared(key, nowMs);
}

// Takes a new lease from the shared bucket, outside the lock so that other keys' requests do not
// wait for the database. Two requests of one key may both take one; that only spends the key's
// own shared tokens sooner.
bool RateLimiter::AllowShared(const std::string& key, std::int64_t nowMs) {
    const std::int64_t granted = m_shared->TakeTokens(m_scope + ":" + key, m_leaseSize, m_perSecond, m_burst, nowMs);
    if (granted <= 0) return false;
    std::lock_guard lock(m_mutex);
    auto it = m_buckets.find(key);
    if (it != m_buckets.end()) {
        it->second.leased = granted - 1;
        it->second.leasedAtMs = nowMs;
    }
    return true;
}

}  // namespace zorblent::server
