// The statements of the score store, written once for SQLite and PostgreSQL: numbered parameters
// ($1, $2, ...), upserts with ON CONFLICT, row-value comparisons and RETURNING, which both share.
// In a header of their own so that the load generator can show their query plans.
#pragma once

#include <string>

#include "server/storage/Database.h"

namespace zorblent::server::statements {

// Statement numbers are the prepared-statement slots of each connection: unique, below kMaxStatements.
inline constexpr Statement kInsertPlayer{0,
                                         "INSERT INTO players (secret_hash, created_at) VALUES ($1, $2) RETURNING id"};
inline constexpr Statement kSecretHash{1, "SELECT secret_hash FROM players WHERE id = $1"};
inline constexpr Statement kDropExpiredSessions{2, "DELETE FROM sessions WHERE player_id = $1 AND expires_at <= $2"};
inline constexpr Statement kInsertSession{
    3, "INSERT INTO sessions (id, player_id, token_hash, expires_at) VALUES ($1, $2, $3, $4)"};
inline constexpr Statement kFindSession{4, "SELECT player_id, token_hash, expires_at FROM sessions WHERE id = $1"};
inline constexpr Statement kSetName{5, "UPDATE players SET name = $2 WHERE id = $1"};
inline constexpr Statement kClaimSubmission{
    6,
    "INSERT INTO submissions (player_id, submission_id, stage, score, replay_hash, best, new_best) "
    "VALUES ($1, $2, $3, $4, $5, 0, 0) ON CONFLICT DO NOTHING RETURNING player_id"};
inline constexpr Statement kStoredSubmission{
    7, "SELECT stage, score, best, new_best, replay_hash FROM submissions WHERE player_id = $1 AND submission_id = $2"};
// The one write of a board entry: insert, or count the report and keep the better score, with the
// score it had before in previous_score, so the answer says whether this report raised it.
inline constexpr Statement kUpsertScore{
    8,
    "INSERT INTO scores (stage, player_id, score, rank_score, achieved_at) VALUES ($1, $2, $3, -CAST($3 AS BIGINT), "
    "$4) "
    "ON CONFLICT (stage, player_id) DO UPDATE SET "
    "reports = scores.reports + 1, previous_score = scores.score, "
    "score = CASE WHEN excluded.score > scores.score THEN excluded.score ELSE scores.score END, "
    "rank_score = CASE WHEN excluded.score > scores.score THEN excluded.rank_score ELSE scores.rank_score END, "
    "achieved_at = CASE WHEN excluded.score > scores.score THEN excluded.achieved_at ELSE scores.achieved_at END "
    "RETURNING score, previous_score"};
inline constexpr Statement kCountScore{9,
                                       "INSERT INTO score_counts (stage, score, players) VALUES ($1, $2, 1) "
                                       "ON CONFLICT (stage, score) DO UPDATE SET players = score_counts.players + 1"};
inline constexpr Statement kUncountScore{
    10, "UPDATE score_counts SET players = players - 1 WHERE stage = $1 AND score = $2"};
inline constexpr Statement kAnswerSubmission{
    11, "UPDATE submissions SET best = $3, new_best = $4 WHERE player_id = $1 AND submission_id = $2"};
inline constexpr Statement kInsertAchievement{
    12,
    "INSERT INTO achievements (player_id, stage, unlocked_at) VALUES ($1, $2, $3) "
    "ON CONFLICT DO NOTHING RETURNING unlocked_at"};
inline constexpr Statement kAchievementTime{13,
                                            "SELECT unlocked_at FROM achievements WHERE player_id = $1 AND stage = $2"};
inline constexpr Statement kTop{
    14,
    "SELECT s.player_id, p.name, s.score FROM scores s JOIN players p ON p.id = s.player_id "
    "WHERE s.stage = $1 ORDER BY s.rank_score, s.achieved_at, s.player_id LIMIT $2"};
// The player's entry and the number of places before it: the players of every better ten-second
// bucket (100 tenths, kBucketTenths), of every better score within the player's bucket, and of the
// same score reached earlier (or at the same moment with a lower id). Its cost depends on the
// number of buckets and of scores in one bucket, not on the number of players.
inline constexpr Statement kPlayerPlace{
    15,
    "SELECT s.rank_score, s.achieved_at, p.name, s.score, "
    "(SELECT COALESCE(SUM(b.players), 0) FROM score_buckets b WHERE b.stage = $1 AND b.bucket > s.score / 100) + "
    "(SELECT COALESCE(SUM(c.players), 0) FROM score_counts c WHERE c.stage = $1 AND c.score > s.score "
    "AND c.score < (s.score / 100 + 1) * 100) + "
    "(SELECT COUNT(*) FROM scores t WHERE t.stage = $1 AND t.rank_score = s.rank_score "
    "AND (t.achieved_at, t.player_id) < (s.achieved_at, s.player_id)) "
    "FROM scores s JOIN players p ON p.id = s.player_id WHERE s.stage = $1 AND s.player_id = $2"};
// Up to $5 places on each side of the one at ($2, $3, $4), each with its place in the order
// (rank_score, achieved_at, player_id) so that the caller can sort them: a union keeps no order.
inline constexpr Statement kNeighbours{
    16,
    "SELECT * FROM (SELECT s.player_id, p.name, s.score, s.rank_score, s.achieved_at FROM scores s "
    "JOIN players p ON p.id = s.player_id "
    "WHERE s.stage = $1 AND (s.rank_score, s.achieved_at, s.player_id) < ($2, $3, $4) "
    "ORDER BY s.rank_score DESC, s.achieved_at DESC, s.player_id DESC LIMIT $5) AS above "
    "UNION ALL "
    "SELECT * FROM (SELECT s.player_id, p.name, s.score, s.rank_score, s.achieved_at FROM scores s "
    "JOIN players p ON p.id = s.player_id "
    "WHERE s.stage = $1 AND (s.rank_score, s.achieved_at, s.player_id) > ($2, $3, $4) "
    "ORDER BY s.rank_score, s.achieved_at, s.player_id LIMIT $5) AS below"};
// The replay of a player's best on a stage: written with every report that raises the best.
inline constexpr Statement kKeepReplay{17,
                                       "INSERT INTO replays (stage, player_id, replay) VALUES ($1, $2, $3) "
                                       "ON CONFLICT (stage, player_id) DO UPDATE SET replay = excluded.replay"};
inline constexpr Statement kReplay{18, "SELECT replay FROM replays WHERE stage = $1 AND player_id = $2"};
inline constexpr Statement kAchievements{
    20, "SELECT stage, unlocked_at FROM achievements WHERE player_id = $1 ORDER BY stage"};
inline constexpr Statement kReportCount{21, "SELECT reports FROM scores WHERE stage = $1 AND player_id = $2"};
inline constexpr Statement kCountBucket{
    22,
    "INSERT INTO score_buckets (stage, bucket, players) VALUES ($1, $2, 1) "
    "ON CONFLICT (stage, bucket) DO UPDATE SET players = score_buckets.players + 1"};
inline constexpr Statement kUncountBucket{
    23, "UPDATE score_buckets SET players = players - 1 WHERE stage = $1 AND bucket = $2"};
// Records who first reported a round (by its identity, see RoundIdentity) and answers that player:
// a conflict updates nothing but takes the row, so a second report of the round waits for the
// first one's transaction and then sees its player, never both claiming it.
inline constexpr Statement kClaimRound{
    24,
    "INSERT INTO rounds (identity, player_id) VALUES ($1, $2) "
    "ON CONFLICT (identity) DO UPDATE SET player_id = rounds.player_id RETURNING player_id"};

// The names of up to kProfileBatch players in one statement, one parameter each: the places past
// the ids asked are given 0, which no player has (ids start at 1).
inline constexpr int kProfileBatch = 100;
inline const Statement& ProfilesStatement() {
    static const std::string sql = [] {
        std::string text = "SELECT id, name FROM players WHERE id IN (";
        for (int n = 1; n <= kProfileBatch; ++n) text += (n > 1 ? ", $" : "$") + std::to_string(n);
        return text + ")";
    }();
    static const Statement statement{19, sql.c_str()};
    return statement;
}

// Takes up to $5 tokens from the bucket of key $1 at time $2 (milliseconds), which refills at $3 a
// second up to $4, in one statement that every process on the database shares: the whole $5 when
// the bucket holds them, else one, else none; it answers how many it took. A new key starts full.
// The take is atomic (the row is locked for the update), so processes racing on one key never
// take more than the bucket held.
inline const Statement& TakeTokensStatement() {
    static const std::string sql = [] {
        const std::string now = "CAST($2 AS BIGINT)", rate = "CAST($3 AS DOUBLE PRECISION)",
                          burst = "CAST($4 AS DOUBLE PRECISION)", wanted = "CAST($5 AS BIGINT)";
        const std::string elapsed =
            "(CASE WHEN " + now + " > rate_buckets.updated_at THEN " + now + " - rate_buckets.updated_at ELSE 0 END)";
        const std::string refilled = "(rate_buckets.tokens + " + elapsed + " * " + rate + " / 1000.0)";
        const std::string held =
            "(CASE WHEN " + refilled + " > " + burst + " THEN " + burst + " ELSE " + refilled + " END)";
        auto take = [&](const std::string& tokens) {
            return "(CASE WHEN " + tokens + " >= " + wanted + " THEN " + wanted + " WHEN " + tokens +
                   " >= 1 THEN 1 ELSE 0 END)";
        };
        return "INSERT INTO rate_buckets (key, tokens, granted, updated_at) VALUES ($1, " + burst + " - " +
               take(burst) + ", " + take(burst) + ", " + now + ") ON CONFLICT (key) DO UPDATE SET tokens = " + held +
               " - " + take(held) + ", granted = " + take(held) + ", updated_at = CASE WHEN " + now +
               " > rate_buckets.updated_at THEN " + now + " ELSE rate_buckets.updated_at END RETURNING granted";
    }();
    static const Statement statement{25, sql.c_str()};
    return statement;
}
// A bucket untouched since $1 has refilled: dropping it is the same as keeping it.
inline constexpr Statement kForgetRateBuckets{26, "DELETE FROM rate_buckets WHERE updated_at < $1"};

// A player keeps at most $2 live sessions: signing in again revokes the oldest.
inline constexpr Statement kRevokeOldSessions{
    42,
    "DELETE FROM sessions WHERE player_id = $1 AND id NOT IN "
    "(SELECT id FROM sessions WHERE player_id = $1 ORDER BY expires_at DESC, id DESC LIMIT $2)"};
// Every player's expired sessions, swept now and then.
inline constexpr Statement kSweepExpiredSessions{43, "DELETE FROM sessions WHERE expires_at <= $1"};

// The verdict already given on a replay with the same claim: its refusal (empty when accepted)
// and the identity of the round it was accepted for.
inline constexpr Statement kReplayVerdict{
    40, "SELECT refusal, round_identity FROM replay_verdicts WHERE replay_hash = $1 AND stage = $2 AND score = $3"};
inline constexpr Statement kKeepReplayVerdict{
    41,
    "INSERT INTO replay_verdicts (replay_hash, stage, score, refusal, round_identity, checked_at) "
    "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING"};
// Every verdict but the newest $1 (a few fewer when several share the millisecond at the edge).
inline constexpr Statement kForgetOldVerdicts{
    63,
    "DELETE FROM replay_verdicts WHERE checked_at <= "
    "(SELECT checked_at FROM replay_verdicts ORDER BY checked_at DESC LIMIT 1 OFFSET $1)"};

// A bucket of score_buckets spans this many tenths: ten seconds of play (kPlayerPlace spells it).
inline constexpr std::int64_t kBucketTenths = 100;

// The analytics events (statements 44 and up, clear of the score store's own).
inline constexpr Statement kInsertEvent{44,
                                        "INSERT INTO events (install, day, received_at, name, stage, language, params) "
                                        "VALUES ($1, $2, $3, $4, $5, $6, $7)"};
// Per day: the installs seen and the rounds begun.
inline constexpr Statement kEventDays{
    45,
    "SELECT day, COUNT(DISTINCT install), SUM(CASE WHEN name = 'stageStart' THEN 1 ELSE 0 END) FROM events "
    "WHERE day >= $1 GROUP BY day ORDER BY day"};
// Per event and stage: how many were sent and by how many installs.
inline constexpr Statement kEventCounts{
    46,
    "SELECT name, stage, COUNT(*), COUNT(DISTINCT install) FROM events WHERE day >= $1 GROUP BY name, stage "
    "ORDER BY name, stage"};
// The installs that sent a batch in each language within the window.
inline constexpr Statement kEventLanguages{
    47,
    "SELECT language, COUNT(DISTINCT install) FROM events WHERE day >= $1 AND language <> '' GROUP BY language "
    "ORDER BY COUNT(DISTINCT install) DESC, language"};

// Round tickets (statements 48 and up).
inline constexpr Statement kInsertTicket{
    48,
    "INSERT INTO round_tickets (id, player_id, stage, seed, issued_at, expires_at) VALUES ($1, $2, $3, $4, $5, $6)"};
// A player holds at most $2 unused tickets: asking for another revokes the oldest.
inline constexpr Statement kRevokeOldTickets{
    49,
    "DELETE FROM round_tickets WHERE player_id = $1 AND claimed_by = '' AND id NOT IN "
    "(SELECT id FROM round_tickets WHERE player_id = $1 AND claimed_by = '' ORDER BY issued_at DESC, id DESC "
    "LIMIT $2)"};
inline constexpr Statement kSweepExpiredTickets{50, "DELETE FROM round_tickets WHERE expires_at <= $1"};
inline constexpr Statement kFindTicket{
    51, "SELECT player_id, stage, seed, issued_at, expires_at, claimed_by FROM round_tickets WHERE id = $1"};
// Uses the ticket for the replay of hash $3: only the ticket's player, before it expires, and only
// when it is unused or already used by that same replay (the same report sent again). The row is
// locked by the update, so of two reports racing on one ticket the second waits for the first's
// transaction and then finds the ticket used.
inline constexpr Statement kClaimTicket{
    52,
    "UPDATE round_tickets SET claimed_by = $3 WHERE id = $1 AND player_id = $2 AND expires_at > $4 AND "
    "(claimed_by = '' OR claimed_by = $3) RETURNING id"};
// Like kClaimRound, dated, so that identities older than any live ticket can be dropped.
inline constexpr Statement kClaimDatedRound{
    53,
    "INSERT INTO rounds (identity, player_id, reported_at) VALUES ($1, $2, $3) "
    "ON CONFLICT (identity) DO UPDATE SET player_id = rounds.player_id RETURNING player_id"};
inline constexpr Statement kForgetRounds{54, "DELETE FROM rounds WHERE reported_at < $1"};

}  // namespace zorblent::server::statements
