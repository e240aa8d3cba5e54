/*
 * Gives each key a bucket that starts full and is refilled only when the key is seen again, by the
 * time passed since. One mutex guards the table, as requests share it.
 */
#include "server/api/RateLimiter.h"

#include <algorithm>

namespace zorblent::server {

RateLimiter::RateLimiter(double perSecond, double burst) : m_perSecond(perSecond), m_burst(burst) {}

bool RateLimiter::Allow(const std::string& key, std::int64_t nowMs) {
    std::lock_guard lock(m_mutex);
    if (m_buckets.size() >= kMaxKeys && !m_buckets.contains(key)) {
        // A bucket that has refilled is the same as a new one: dropping those loses nothing.
        std::erase_if(m_buckets, [&](const auto& entry) {
            const double refilled =
                entry.second.tokens + static_cast<double>(nowMs - entry.second.updatedMs) * m_perSecond / 1000.0;
            return refilled >= m_burst;
        });
        if (m_buckets.size() >= kMaxKeys) return false;
    }
    auto [it, inserted] = m_buckets.try_emplace(key, Bucket{m_burst, nowMs});
    Bucket& bucket = it->second;
    // A clock that was set back counts as no time passed, so it takes no tokens away. At 10 a
    // second, 250 ms add 2.5 tokens, up to the burst.
    const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - bucket.updatedMs)) / 1000.0;
    bucket.tokens = std::min(m_burst, bucket.tokens + elapsed * m_perSecond);
    bucket.updatedMs = nowMs;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

}  // namespace zorblent::server
