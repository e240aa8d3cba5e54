// Sessions already read from the database, by session id, so that an authenticated request costs
// no database round trip for its token. Sessions are never changed once written and only end by
// expiring, which the caller checks, so a cached one is as good as a fresh read; another server
// process on the same database reads a session it has not seen from the database once.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/storage/ScoreStore.h"

namespace zorblent::server {

class SessionCache {
public:
    std::optional<SessionRecord> Find(const std::string& sessionId);
    void Remember(const std::string& sessionId, const SessionRecord& session);

private:
    // Past this many the table starts again empty: simple, and bounds memory under any load.
    static constexpr std::size_t kMaxSessions = 200000;
    std::mutex m_mutex;
    std::unordered_map<std::string, SessionRecord> m_sessions;
};

}  // namespace zorblent::server
