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
    void BeginSchemaChange(Connection& connection) override;
    bool HasTable(Connection& connection, std::string_view table) override;
    std::string_view AutoIdType() const override { return "INTEGER"; }
    // PRAGMA quick_check: every page of the file read and its structure checked.
    void CheckIntegrity(Connection& connection) override;
    std::string_view UnsyncedCommitsSql() const override { return "PRAGMA synchronous=OFF"; }
    // One process: the file's writer lock is the process's, and its limits are its own.
    bool SharedByProcesses() const override { return false; }

private:
    std::string m_path;
    // One writer at a time in this process: writers queue here instead of polling SQLite's lock,
    // whose waits grow to many milliseconds under contention.
    std::mutex m_writer;
};

}  // namespace zorblent::server
