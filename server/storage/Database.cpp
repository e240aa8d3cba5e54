#include "server/storage/Database.h"

#include <charconv>

#include "server/storage/PostgresDatabase.h"
#include "server/storage/SqliteDatabase.h"

namespace zorblent::server {

std::int64_t Row::Int(std::size_t column) const {
    const std::string& text = Text(column);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        throw DatabaseError("column " + std::to_string(column) + " is not a whole number");
    }
    return value;
}

const std::string& Row::Text(std::size_t column) const {
    if (column >= cells.size() || !cells[column]) throw DatabaseError("column " + std::to_string(column) + " is null");
    return *cells[column];
}

std::unique_ptr<Database> OpenDatabase(const std::string& target) {
    if (target.starts_with("postgresql://") || target.starts_with("postgres://")) {
        return std::make_unique<PostgresDatabase>(target);
    }
    return std::make_unique<SqliteDatabase>(target);
}

std::string SchemaSql(std::string_view autoIdType) {
    // Scores are kept with their negation (rank_score) so that a board's order, best score first,
    // then the earlier time, then the lower player id, is one ascending index and "everyone before
    // me" is one row comparison on it. score_counts holds how many players have each score and
    // score_buckets how many have a score in each ten seconds, so that a rank sums a few buckets
    // and the scores of one bucket instead of counting every player above. A submission keeps the
    // SHA-256 of its replay, so that a resend is known for the same report without playing it
    // again; replays keeps the replay of each board entry's best, in base64 as it was reported,
    // which both databases store as plain text. rounds holds the identity of every round a report
    // was accepted for, ranked or not, with the player who reported it first.
    std::string sql = R"(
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
    const std::string_view marker = "AUTO_ID";
    sql.replace(sql.find(marker), marker.size(), autoIdType);
    return sql;
}

}  // namespace zorblent::server
