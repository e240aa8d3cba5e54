// Token buckets by key (a client address or a player): each key may make `burst` requests at once
// and `perSecond` a second after that. Buckets of keys that went quiet are forgotten when the table
// grows large, so a flood of distinct keys cannot grow it without bound.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zorblent::server {

class RateLimiter {
public:
    RateLimiter(double perSecond, double burst);
    // Takes one token for `key` at time `nowMs`; false when its bucket is empty.
    bool Allow(const std::string& key, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens;
        std::int64_t updatedMs;
    };
    static constexpr std::size_t kMaxKeys = 100000;

    double m_perSecond;
    double m_burst;
    std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};

}  // namespace zorblent::server
