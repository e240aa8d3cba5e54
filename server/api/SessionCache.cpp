/*
 * Keeps session records in one map under one mutex and hands out copies, so no caller holds a
 * reference that clearing could invalidate.
 */
#include "server/api/SessionCache.h"

namespace zorblent::server {

std::optional<SessionRecord> SessionCache::Find(const std::string& sessionId) {
    std::lock_guard lock(m_mutex);
    auto it = m_sessions.find(sessionId);
    if (it == m_sessions.end()) return std::nullopt;
    return it->second;
}

void SessionCache::Remember(const std::string& sessionId, const SessionRecord& session) {
    std::lock_guard lock(m_mutex);
    // Tested before the insert, so even replacing a known id empties a full table.
    if (m_sessions.size() >= kMaxSessions) m_sessions.clear();
    m_sessions.insert_or_assign(sessionId, session);
}

}  // namespace zorblent::server
