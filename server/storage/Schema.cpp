#include "server/storage/Schema.h"

#include <array>

namespace zorblent::server {
namespace {

// Version 1: the tables of the first servers, which kept no version. Scores are kept with their
// negation (rank_score) so that a board's order, best score first, then the earlier time, then the
// lower player id, is one ascending index and "everyone before me" is one row comparison on it.
// score_counts holds how many players have each score and score_buckets how many have a score in
// each ten seconds, so that a rank sums a few buckets and the scores of one bucket instead of
// counting every player above. A submission keeps the SHA-256 of its replay, so that a resend is
// known for the same report without playing it again; replays keeps the replay of each board
// entry's best, in base64 as it was reported, which both databases store as plain text. rounds
// holds the identity of every round a report was accepted for, ranked or not, with the player who
// reported it first.
constexpr const char* kVersion1 = R"(
CREATE TABLE IF NOT EXISTS players (
    id AUTO_ID PRIMARY KEY,
    secret_hash TEXT NOT NULL,
    name TEXT NOT NULL DEFAULT '',
    created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
    id TEXT PRIMARY KEY,
    player_id BIGINT NOT NULL REFERENCES players(id),
    token_hash TEXT NOT NULL,
    expires_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_player ON sessions(player_id, expires_at);
CREATE TABLE IF NOT EXISTS scores (
    stage INTEGER NOT NULL,
    player_id BIGINT NOT NULL REFERENCES players(id),
    score BIGINT NOT NULL,
    rank_score BIGINT NOT NULL,
    previous_score BIGINT NOT NULL DEFAULT 0,
    achieved_at BIGINT NOT NULL,
    reports BIGINT NOT NULL DEFAULT 1,
    PRIMARY KEY (stage, player_id));
CREATE INDEX IF NOT EXISTS scores_board ON scores(stage, rank_score, achieved_at, player_id);
CREATE TABLE IF NOT EXISTS score_counts (
    stage INTEGER NOT NULL,
    score BIGINT NOT NULL,
    players BIGINT NOT NULL,
    PRIMARY KEY (stage, score));
CREATE TABLE IF NOT EXISTS score_buckets (
    stage INTEGER NOT NULL,
    bucket BIGINT NOT NULL,
    players BIGINT NOT NULL,
    PRIMARY KEY (stage, bucket));
CREATE TABLE IF NOT EXISTS submissions (
    player_id BIGINT NOT NULL REFERENCES players(id),
    submission_id TEXT NOT NULL,
    stage INTEGER NOT NULL,
    score BIGINT NOT NULL,
    replay_hash TEXT NOT NULL,
    best BIGINT NOT NULL,
    new_best INTEGER NOT NULL,
    PRIMARY KEY (player_id, submission_id));
CREATE TABLE IF NOT EXISTS replays (
    stage INTEGER NOT NULL,
    player_id BIGINT NOT NULL REFERENCES players(id),
    replay TEXT NOT NULL,
    PRIMARY KEY (stage, player_id));
CREATE TABLE IF NOT EXISTS rounds (
    identity TEXT PRIMARY KEY,
    player_id BIGINT NOT NULL REFERENCES players(id));
CREATE TABLE IF NOT EXISTS achievements (
    player_id BIGINT NOT NULL REFERENCES players(id),
    stage INTEGER NOT NULL,
    unlocked_at BIGINT NOT NULL,
    PRIMARY KEY (player_id, stage));
)";

// Version 2: the version itself, and the rate limits' token buckets, which every process on the
// database shares (one row per client address or player; `granted` is what the last take got).
constexpr const char* kVersion2 = R"(
CREATE TABLE schema_version (version INTEGER NOT NULL);
INSERT INTO schema_version (version) VALUES (2);
CREATE TABLE rate_buckets (
    key TEXT PRIMARY KEY,
    tokens DOUBLE PRECISION NOT NULL,
    granted BIGINT NOT NULL,
    updated_at BIGINT NOT NULL);
CREATE INDEX rate_buckets_updated ON rate_buckets(updated_at);
)";

// Version 3: the verdict given on each replay checked, by the SHA-256 of its file and the claim
// it was checked against (stage and score), so that the same file sent again under a new
// submission id is answered from here instead of being played again: its refusal, or, when that is
// empty, the identity of the round it was accepted for.
constexpr const char* kVersion3 = R"(
CREATE TABLE replay_verdicts (
    replay_hash TEXT NOT NULL,
    stage INTEGER NOT NULL,
    score BIGINT NOT NULL,
    refusal TEXT NOT NULL,
    round_identity TEXT NOT NULL,
    checked_at BIGINT NOT NULL,
    PRIMARY KEY (replay_hash, stage, score));
CREATE INDEX replay_verdicts_checked ON replay_verdicts(checked_at);
)";

// Version 4: the game's analytics events, one row each. `install` is the anonymous id a device
// makes for itself, `day` the day (UTC, days since 1970) the server received the batch, `stage`
// the event's "difficulty" parameter ('' for none) and `params` its parameters as JSON. No player
// id, no address, nothing the player typed.
constexpr const char* kVersion4 = R"(
CREATE TABLE events (
    id AUTO_ID PRIMARY KEY,
    install TEXT NOT NULL,
    day BIGINT NOT NULL,
    received_at BIGINT NOT NULL,
    name TEXT NOT NULL,
    stage TEXT NOT NULL,
    language TEXT NOT NULL,
    params TEXT NOT NULL);
CREATE INDEX events_day ON events(day, name);
)";

// Version 5: round tickets. A ticket is issued to a player for one round on one stage: a seed the
// round's random generator starts from, when it was issued and when it expires. `claimed_by` is
// the SHA-256 of the replay whose report used it ('' while unused), so that a ticket is used once
// and the same report sent again finds its own claim. Each accepted round's identity now says when
// it was reported, so that identities are kept only as long as their tickets live.
constexpr const char* kVersion5 = R"(
CREATE TABLE round_tickets (
    id TEXT PRIMARY KEY,
    player_id BIGINT NOT NULL REFERENCES players(id),
    stage INTEGER NOT NULL,
    seed BIGINT NOT NULL,
    issued_at BIGINT NOT NULL,
    expires_at BIGINT NOT NULL,
    claimed_by TEXT NOT NULL DEFAULT '');
CREATE INDEX round_tickets_player ON round_tickets(player_id, issued_at);
CREATE INDEX round_tickets_expiry ON round_tickets(expires_at);
ALTER TABLE rounds ADD COLUMN reported_at BIGINT NOT NULL DEFAULT 0;
CREATE INDEX rounds_reported ON rounds(reported_at);
)";

// The step to version N is kSteps[N - 1].
constexpr std::array<const char*, kSchemaVersion> kSteps = {kVersion1, kVersion2, kVersion3, kVersion4, kVersion5};

constexpr Statement kReadVersion{27, "SELECT version FROM schema_version"};

std::string StepSql(int version, std::string_view autoIdType) {
    std::string sql = kSteps.at(static_cast<std::size_t>(version - 1));
    const std::string_view marker = "AUTO_ID";
    for (auto at = sql.find(marker); at != std::string::npos; at = sql.find(marker)) {
        sql.replace(at, marker.size(), autoIdType);
    }
    return sql;
}

}  // namespace

int SchemaVersion(Database& database, Connection& connection) {
    if (database.HasTable(connection, "schema_version")) {
        const Rows rows = connection.Run(kReadVersion, {});
        if (rows.size() != 1) throw DatabaseError("the table schema_version holds no single version");
        return static_cast<int>(rows[0].Int(0));
    }
    return database.HasTable(connection, "players") ? 1 : 0;
}

int UpgradeSchema(Database& database, Connection& connection, int target) {
    database.BeginSchemaChange(connection);
    try {
        const int found = SchemaVersion(database, connection);
        if (found > target) {
            throw DatabaseError("the database's schema is version " + std::to_string(found) +
                                ", newer than this server's " + std::to_string(target) +
                                ": a newer server has upgraded it; run that server (or a newer one), or restore "
                                "the backup made before the upgrade");
        }
        for (int version = found + 1; version <= target; ++version) {
            connection.Execute(StepSql(version, database.AutoIdType()));
            // Version 1 kept no version; every later step records its own.
            if (version >= 2) connection.Execute("UPDATE schema_version SET version = " + std::to_string(version));
        }
        connection.Commit();
        return found;
    } catch (...) {
        if (!connection.Broken()) connection.Rollback();
        throw;
    }
}

}  // namespace zorblent::server
