/*
 * Picks the database kind from the target's text and reads typed values out of result rows,
 * throwing DatabaseError for a cell that does not fit.
 */
#include "server/storage/Database.h"

#include <charconv>

#include "server/storage/PostgresDatabase.h"
#include "server/storage/SqliteDatabase.h"

namespace zorblent::server {

std::int64_t Row::Int(std::size_t column) const {
    const std::string& text = Text(column);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the 'a' and is refused, as are an empty text
    // and a number beyond 64 bits.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw DatabaseError("column " + std::to_string(column) + " is not a whole number");
    }
    return value;
}

const std::string& Row::Text(std::size_t column) const {
    // A column past the row's end is reported as null too.
    if (column >= cells.size() || !cells[column]) throw DatabaseError("column " + std::to_string(column) + " is null");
    return *cells[column];
}

std::unique_ptr<Database> OpenDatabase(const std::string& target) {
    // Only these two prefixes, in lower case, choose PostgreSQL; any other text goes to SQLite.
    if (target.starts_with("postgresql://") || target.starts_with("postgres://")) {
        return std::make_unique<PostgresDatabase>(target);
    }
    return std::make_unique<SqliteDatabase>(target);
}

}  // namespace zorblent::server
