// The tables of the score store and their history: each version of the schema is the step from the
// one before, applied in order at start, so that a database made by an older server is upgraded in
// place and one made by a newer server is refused rather than misread.
#pragma once

#include "server/storage/Database.h"

namespace zorblent::server {

// The schema this build writes and reads.
inline constexpr int kSchemaVersion = 5;

// The version of the database's schema: 0 for an empty database, 1 for one made before versions
// were kept (its tables are version 1's).
int SchemaVersion(Database& database, Connection& connection);

// Brings the schema to version `target` in one transaction (which also holds off other processes
// starting on the same database) and answers the version it found. Throws a DatabaseError that
// says so when the database's version is newer than `target`: this build cannot know what a newer
// one changed. Tests pass an older target to make a database as an older server made it.
int UpgradeSchema(Database& database, Connection& connection, int target = kSchemaVersion);

}  // namespace zorblent::server
