// SQLite: one file, written ahead (WAL) with full sync, so an acknowledged write survives a crash
// of the process or the machine. Readers run beside the one writer.
#pragma once

#include "server/storage/Database.h"

namespace zorblent::server {

class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(std::string path);
    std::unique_ptr<Connection> Connect() override;
    void CreateSchema(Connection& connection) override;

private:
    std::string m_path;
};

}  // namespace zorblent::server
