// A fixed number of database connections shared by the request threads: a thread borrows one for a
// request and gives it back. Connections are opened when first needed, and one that broke (its
// database went away) is dropped and replaced by a new one at the next borrow. A pool may give
// each new connection some settings (SQL run once when it opens).
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/storage/Database.h"

namespace zorblent::server {

class ConnectionPool {
public:
    ConnectionPool(Database& database, std::size_t size, std::string setup = "");

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection);
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();
        Connection& operator*() const { return *m_connection; }
        Connection* operator->() const { return m_connection.get(); }

    private:
        ConnectionPool& m_pool;
        std::unique_ptr<Connection> m_connection;
    };

    // Waits for a free connection. Throws DatabaseError when a new one cannot be opened.
    Lease Acquire();

private:
    void Return(std::unique_ptr<Connection> connection);

    Database& m_database;
    std::string m_setup;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::vector<std::unique_ptr<Connection>> m_idle;
    std::size_t m_available;  // idle connections plus slots not yet opened
};

}  // namespace zorblent::server
