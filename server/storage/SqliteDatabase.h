// SQLite: one file, written ahead (WAL) with full sync, so an acknowledged write survives a crash
// of the process or the machine. Readers run beside the one writer.
#pragma once

#include <mutex>

#include "server/storage/Database.h"

namespace zorblent::server {

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(std::string path);
    std::unique_ptr<Connection> Connect() override;
    void CreateSchema(Connection& connection) override;

private:
    std::string m_path;
    // One writer at a time in this process: writers queue here instead of polling SQLite's lock,
    // whose waits grow to many milliseconds under contention.
    std::mutex m_writer;
};

}  // namespace zorblent::server
