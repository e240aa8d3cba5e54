/*
 * Lends connections by counting slots: Acquire takes one, reusing an idle connection or opening a
 * new one, and the Lease's destructor gives it back through Return.
 */
#include "server/storage/ConnectionPool.h"

namespace zorblent::server {

ConnectionPool::ConnectionPool(Database& database, std::size_t size, std::string setup)
    : m_database(database), m_setup(std::move(setup)), m_available(size) {}

ConnectionPool::Lease::Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
    : m_pool(pool), m_connection(std::move(connection)) {}

ConnectionPool::Lease::~Lease() {
    m_pool.Return(std::move(m_connection));
}

ConnectionPool::Lease ConnectionPool::Acquire() {
    std::unique_ptr<Connection> connection;
    {
        std::unique_lock lock(m_mutex);
        m_freed.wait(lock, [&] { return m_available > 0; });
        --m_available;
        if (!m_idle.empty()) {
            connection = std::move(m_idle.back());
            m_idle.pop_back();
        }
    }
    // Opened outside the lock, so a slow connect does not hold up other borrowers; the slot is
    // already taken.
    if (!connection) {
        try {
            connection = m_database.Connect();
            if (!m_setup.empty()) connection->Execute(m_setup);
        } catch (...) {
            // Gives the slot back without a connection. Otherwise each failed connect would shrink
            // the pool until every borrower waited forever.
            Return(nullptr);
            throw;
        }
    }
    return Lease(*this, std::move(connection));
}

void ConnectionPool::Return(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(m_mutex);
        // A broken connection is destroyed here, yet its slot is freed all the same.
        if (connection && !connection->Broken()) m_idle.push_back(std::move(connection));
        ++m_available;
    }
    m_freed.notify_one();
}

}  // namespace zorblent::server
