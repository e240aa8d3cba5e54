// The one storage interface of the server: a database reached through connections that run
// parameterised statements. SQLite (one file, the default) and PostgreSQL (several server processes
// on one database) implement it; the score store above writes its statements once for both, with
// numbered parameters ($1, $2, ...) and the SQL that the two share.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zorblent::server {

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A statement with a number that is unique among the statements, by which each connection keeps
// it prepared.
struct Statement {
    int id;
    const char* sql;
};
constexpr int kMaxStatements = 64;

using Value = std::variant<std::int64_t, std::string>;

struct Row {
    std::vector<std::optional<std::string>> cells;

    std::int64_t Int(std::size_t column) const;
    const std::string& Text(std::size_t column) const;
};
using Rows = std::vector<Row>;

class Connection {
public:
    virtual ~Connection() = default;
    // Runs a statement with its parameters and returns its rows as text. Throws DatabaseError.
    virtual Rows Run(const Statement& statement, std::span<const Value> params) = 0;
    // Runs SQL without parameters (the schema, settings).
    virtual void Execute(std::string_view sql) = 0;
    // Starts a transaction that will write: it takes the write lock at once where the database
    // would otherwise upgrade it later and fail under contention.
    virtual void BeginWrite() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // True after a failure that leaves the connection unusable; the pool then drops it.
    virtual bool Broken() const = 0;
};

class Database {
public:
    virtual ~Database() = default;
    virtual std::unique_ptr<Connection> Connect() = 0;
    // Opens the transaction in which the schema is read and upgraded; another process starting on
    // the same database waits for it to end, and then finds the schema done.
    virtual void BeginSchemaChange(Connection& connection) = 0;
    virtual bool HasTable(Connection& connection, std::string_view table) = 0;
    // The dialect's auto-numbered key column type.
    virtual std::string_view AutoIdType() const = 0;
    // Throws a DatabaseError naming the damage when the stored data is damaged; run at start, so
    // that a damaged database is refused at once rather than served with errors.
    virtual void CheckIntegrity(Connection& connection) = 0;
    // Settings for a connection whose commits need not wait for the disk: for counts that a crash
    // may lose without harm (the rate limits' buckets, which then start full).
    virtual std::string_view UnsyncedCommitsSql() const = 0;
    // Whether several server processes may share the database, so that what they count together
    // (the rate limits) must be kept in it rather than in each process.
    virtual bool SharedByProcesses() const = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL (an empty rest takes the PG* variables);
// anything else is the path of an SQLite file, created when missing.
std::unique_ptr<Database> OpenDatabase(const std::string& target);

}  // namespace zorblent::server
