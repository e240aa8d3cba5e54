/*
 * Runs the numbered statements and write transactions of the server on one SQLite file. A
 * connection prepares a statement on its first run and keeps it in the slot of its number; later
 * runs only reset, bind and step it. Its write transactions first take a mutex that it shares with
 * the other connections of the same SqliteDatabase, so that object must outlive them. SQLite
 * errors come out as DatabaseError.
 */
#include "server/storage/SqliteDatabase.h"

#include <sqlite3.h>

#include <array>

namespace zorblent::server {
namespace {

struct Prepared {
    sqlite3_stmt* statement = nullptr;
    // The binding slot of $1, $2, ... in the order the statement's parameters are numbered.
    std::vector<int> slots;
};

class SqliteConnection final : public Connection {
public:
    SqliteConnection(const std::string& path, std::mutex& writer) : m_writer(writer, std::defer_lock) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
            // A failed open usually still yields a handle, which holds the message and has to be
            // closed; it is null only when memory ran out. The text is copied before the close
            // frees it.
            std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
            sqlite3_close(m_db);
            throw DatabaseError("cannot open " + path + ": " + message);
        }
        // A writer waits for another rather than failing at once.
        sqlite3_busy_timeout(m_db, 10000);
        // synchronous and foreign_keys belong to the connection, not the file, so each new one
        // sets them again.
        Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    }

    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses to close a handle that still has some.
        // Finalizing an unused slot's null does nothing.
        for (auto& prepared : m_prepared) sqlite3_finalize(prepared.statement);
        sqlite3_close(m_db);
    }

    Rows Run(const Statement& statement, std::span<const Value> params) override {
        Prepared& prepared = Prepare(statement);
        sqlite3_stmt* stmt = prepared.statement;
        // A statement must be reset before it takes new bindings, and resetting keeps the old
        // ones, so they are cleared to NULL separately.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (std::size_t i = 0; i < params.size() && i < prepared.slots.size(); ++i) {
            const int slot = prepared.slots[i];
            if (slot == 0) continue;
            if (auto* number = std::get_if<std::int64_t>(&params[i])) {
                sqlite3_bind_int64(stmt, slot, *number);
            } else {
                const auto& text = std::get<std::string>(params[i]);
                sqlite3_bind_text(stmt, slot, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
        }
        Rows rows;
        for (;;) {
            const int step = sqlite3_step(stmt);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                std::string message = sqlite3_errmsg(m_db);
                sqlite3_reset(stmt);
                throw DatabaseError("sqlite: " + message);
            }
            Row row;
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                // Integers are converted to text here too, so callers parse numbers themselves; a
                // null pointer means SQL NULL. The byte count is asked for afterwards, as it then
                // measures the converted text.
                const auto* text = sqlite3_column_text(stmt, c);
                if (text) {
                    row.cells.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                } else {
                    row.cells.emplace_back(std::nullopt);
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }

    void Execute(std::string_view sql) override {
        char* error = nullptr;
        const std::string text(sql);
        if (sqlite3_exec(m_db, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(m_db);
            sqlite3_free(error);
            throw DatabaseError("sqlite: " + message);
        }
    }

    void BeginWrite() override {
        // The mutex comes before SQLite's lock. IMMEDIATE takes the write lock at once, so a
        // transaction that reads first cannot fail later when it turns to writing.
        m_writer.lock();
        try {
            Execute("BEGIN IMMEDIATE");
        } catch (...) {
            m_writer.unlock();
            throw;
        }
    }

    void Commit() override { End("COMMIT"); }
    void Rollback() override { End("ROLLBACK"); }

    // SQLite reports every failure through the statement; the connection itself stays usable.
    bool Broken() const override { return false; }

private:
    void End(std::string_view sql) {
        try {
            Execute(sql);
        } catch (...) {
            // A Rollback after a failed Commit finds the mutex already released, and unlocking it
            // twice would throw.
            if (m_writer.owns_lock()) m_writer.unlock();
            throw;
        }
        if (m_writer.owns_lock()) m_writer.unlock();
    }

    Prepared& Prepare(const Statement& statement) {
        // The number alone picks the slot: two statements sharing one would both run the SQL
        // prepared first. A number past the array throws.
        Prepared& prepared = m_prepared.at(static_cast<std::size_t>(statement.id));
        if (prepared.statement) return prepared;
        if (sqlite3_prepare_v3(m_db, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared.statement, nullptr) !=
            SQLITE_OK) {
            throw DatabaseError(std::string("sqlite: ") + sqlite3_errmsg(m_db));
        }
        const int count = sqlite3_bind_parameter_count(prepared.statement);
        // SQLite treats $1 as a name and numbers names by first appearance. In kSetName, "SET name
        // = $2 WHERE id = $1", $2 gets index 1 and $1 index 2, so slots becomes {2, 1} and the
        // first value is bound at 2.
        for (int n = 1; n <= count; ++n) {
            const std::string name = "$" + std::to_string(n);
            prepared.slots.push_back(sqlite3_bind_parameter_index(prepared.statement, name.c_str()));
        }
        return prepared;
    }

    std::unique_lock<std::mutex> m_writer;
    sqlite3* m_db = nullptr;
    std::array<Prepared, kMaxStatements> m_prepared{};
};

}  // namespace

SqliteDatabase::SqliteDatabase(std::string path) : m_path(std::move(path)) {}

std::unique_ptr<Connection> SqliteDatabase::Connect() {
    return std::make_unique<SqliteConnection>(m_path, m_writer);
}

void SqliteDatabase::BeginSchemaChange(Connection& connection) {
    connection.BeginWrite();
}

bool SqliteDatabase::HasTable(Connection& connection, std::string_view table) {
    // Numbers 28 and 29 share the slots of Statements.h, so no statement there may use them.
    static constexpr Statement kHasTable{28, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = $1"};
    const Value name = std::string(table);
    return !connection.Run(kHasTable, {&name, 1}).empty();
}

void SqliteDatabase::CheckIntegrity(Connection& connection) {
    static constexpr Statement kQuickCheck{29, "PRAGMA quick_check"};
    std::string problems;
    try {
        for (const Row& row : connection.Run(kQuickCheck, {})) {
            const std::string line = row.cells.empty() ? "" : row.cells[0].value_or("");
            // A sound file gives the single row "ok"; otherwise each row describes a problem.
            if (line != "ok") problems += (problems.empty() ? "" : "; ") + line;
        }
    } catch (const DatabaseError& error) {
        // Damage can also make the check itself fail, so an error counts as a problem.
        problems = error.what();
    }
    if (!problems.empty()) {
        if (problems.size() > 600) problems = problems.substr(0, 600) + " ...";
        throw DatabaseError("the SQLite file " + m_path + " is damaged (" + problems +
                            "): the server does not serve it; restore it from a backup");
    }
}

}  // namespace zorblent::server
