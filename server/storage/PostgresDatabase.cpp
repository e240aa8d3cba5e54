/*
 * Runs the server's statements on PostgreSQL through libpq, one session for each connection
 * object. Run prepares a statement the first time a connection sees its number, sends the
 * parameters as text and copies the rows out as text; Execute sends plain SQL, the transaction
 * commands among it. Both hand their result to Check, which turns a failure into a DatabaseError.
 * BeginSchemaChange returns with a transaction open, which the caller must end.
 */
#include "server/storage/PostgresDatabase.h"

#include <libpq-fe.h>

#include <array>

namespace zorblent::server {
namespace {

class PostgresConnection final : public Connection {
public:
    explicit PostgresConnection(const std::string& uri) : m_conn(PQconnectdb(uri.c_str())) {
        // PQconnectdb hands back an object even when connecting fails, and no destructor runs for
        // a constructor that throws, so it is freed here, after its message is copied.
        if (PQstatus(m_conn) != CONNECTION_OK) {
            std::string message = PQerrorMessage(m_conn);
            PQfinish(m_conn);
            throw DatabaseError("postgresql: cannot connect: " + message);
        }
        Execute("SET client_min_messages = warning");
    }

    ~PostgresConnection() override { PQfinish(m_conn); }

    Rows Run(const Statement& statement, std::span<const Value> params) override {
        const std::string name = Prepare(statement);
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const Value& value : params) {
            if (auto* number = std::get_if<std::int64_t>(&value)) {
                texts.push_back(std::to_string(*number));
            } else {
                texts.push_back(std::get<std::string>(value));
            }
        }
        // The pointers are taken only once texts is complete, and texts must outlive the call that
        // reads them.
        std::vector<const char*> values;
        for (const auto& text : texts) values.push_back(text.c_str());
        PGresult* result =
            PQexecPrepared(m_conn, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
        Check(result);
        Rows rows;
        const int count = PQntuples(result);
        const int columns = PQnfields(result);
        for (int r = 0; r < count; ++r) {
            Row row;
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result, r, c)) {
                    row.cells.emplace_back(std::nullopt);
                } else {
                    row.cells.emplace_back(
                        std::string(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

    // PQexec accepts several commands separated by semicolons, which a schema step needs and a
    // prepared statement does not allow. The copy adds the terminating NUL that a string_view does
    // not promise.
    void Execute(std::string_view sql) override {
        const std::string text(sql);
        PGresult* result = PQexec(m_conn, text.c_str());
        Check(result);
        PQclear(result);
    }

    void BeginWrite() override { Execute("BEGIN"); }
    void Commit() override { Execute("COMMIT"); }
    void Rollback() override { Execute("ROLLBACK"); }

    bool Broken() const override { return PQstatus(m_conn) != CONNECTION_OK; }

private:
    // Throws (and frees the result) unless it is a success.
    void Check(PGresult* result) {
        const auto status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        // Without a result the reason is held by the connection. The text is copied before PQclear
        // frees it; PQclear accepts null.
        std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(m_conn);
        PQclear(result);
        throw DatabaseError("postgresql: " + message);
    }

    std::string Prepare(const Statement& statement) {
        std::string name = "s" + std::to_string(statement.id);
        // A number must stand for one SQL text: a second statement with the same number would run
        // the first one's. The flag is set only after success, so a failed prepare is tried again.
        auto& prepared = m_prepared.at(static_cast<std::size_t>(statement.id));
        if (!prepared) {
            PGresult* result = PQprepare(m_conn, name.c_str(), statement.sql, 0, nullptr);
            Check(result);
            PQclear(result);
            prepared = true;
        }
        return name;
    }

    PGconn* m_conn;
    std::array<bool, kMaxStatements> m_prepared{};
};

}  // namespace

PostgresDatabase::PostgresDatabase(std::string uri) : m_uri(std::move(uri)) {}

std::unique_ptr<Connection> PostgresDatabase::Connect() {
    return std::make_unique<PostgresConnection>(m_uri);
}

void PostgresDatabase::BeginSchemaChange(Connection& connection) {
    // Two processes starting on one database would both upgrade it; the transaction-scoped
    // advisory lock lets one finish first, and the other then finds the schema done.
    connection.Execute("BEGIN");
    // UpgradeSchema calls this before its own try block, so a failure to get the lock must end the
    // transaction here.
    try {
        connection.Execute("SELECT pg_advisory_xact_lock(7140521)");
    } catch (...) {
        if (!connection.Broken()) connection.Rollback();
        throw;
    }
}

bool PostgresDatabase::HasTable(Connection& connection, std::string_view table) {
    // On the connection's search path, where its statements find their tables.
    static constexpr Statement kHasTable{28, "SELECT to_regclass(CAST($1 AS TEXT)) IS NOT NULL"};
    const Value name = std::string(table);
    // A boolean comes back in text form, as t or f.
    return connection.Run(kHasTable, {&name, 1}).at(0).Text(0) == "t";
}

}  // namespace zorblent::server
