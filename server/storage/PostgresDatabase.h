// PostgreSQL through libpq: the database for several stateless server processes. The target is a
// libpq connection URI; its password, if any, comes from the URI or the PG* variables, never from
// the code.
#pragma once

#include "server/storage/Database.h"

namespace zorblent::server {

class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(std::string uri);
    std::unique_ptr<Connection> Connect() override;
    void CreateSchema(Connection& connection) override;

private:
    std::string m_uri;
};

}  // namespace zorblent::server
