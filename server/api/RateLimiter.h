// Token buckets by key (a client address or a player): each key may make `burst` requests at once
// and `perSecond` a second after that. Buckets of keys that went quiet are forgotten when the table
// grows large, so a flood of distinct keys cannot grow it without bound.
//
// On a database that several server processes share, the buckets that count are the database's
// (ScoreStore::TakeTokens), so that N processes allow the rate once, not N times. The bucket in
// memory stays in front as a cheap first gate, and the process takes the shared tokens a few at a
// time (about a tenth of a second's worth, a lease it spends within a second or drops), so that a
// busy key costs the database a statement every few requests, not one each.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zorblent::server {

class ScoreStore;

class RateLimiter {
public:
    // With `shared` (a store on a shared database), the limit holds across its processes; `scope`
    // tells this limiter's keys from another's there.
    RateLimiter(double perSecond, double burst, ScoreStore* shared = nullptr, std::string scope = "");
    // Takes one token for `key` at time `nowMs`; false when its bucket is empty. Throws a
    // DatabaseError when the shared buckets cannot be reached.
    bool Allow(const std::string& key, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens;
        std::int64_t updatedMs;
        // Tokens taken from the shared bucket and not yet spent, and when they were taken.
        std::int64_t leased = 0;
        std::int64_t leasedAtMs = 0;
        // A request of this key is taking a lease: the others wait for it rather than take one
        // each, which would draw the shared bucket dry at once under many concurrent requests.
        bool taking = false;
    };
    static constexpr std::size_t kMaxKeys = 100000;
    // A lease unspent after this long is dropped: its tokens would otherwise be kept from the
    // other processes for longer than the bucket takes to refill them.
    static constexpr std::int64_t kLeaseMs = 1000;

    // With the lock held and the key's local token taken: spends a shared token of the lease, or
    // takes a new lease (one request of the key at a time).
    bool AllowShared(std::unique_lock<std::mutex>& lock, const std::string& key, std::int64_t nowMs);

    double m_perSecond;
    double m_burst;
    ScoreStore* m_shared;
    std::string m_scope;
    std::int64_t m_leaseSize;
    std::mutex m_mutex;
    std::condition_variable m_leaseTaken;
    std::unordered_map<std::string, Bucket> m_buckets;
};

}  // namespace zorblent::server
