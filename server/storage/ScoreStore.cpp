/*
 * Keeps players, sessions, round tickets, reports, boards, achievements and events in the SQL
 * database, and answers questions about them. Each method borrows a connection from a pool for its
 * own duration; changes to this data run in a Transaction, while TakeTokens uses a smaller pool of
 * its own and single statements. Report is the centre: it claims the submission, the ticket and
 * the round before it touches the board, and an early refusal rolls all of that back. The atomic
 * sweep times are shared by the threads of one process and let one request at a time clear out old
 * rows.
 */
#include "server/storage/ScoreStore.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <unordered_map>

#include "server/storage/Statements.h"

namespace zorblent::server {
namespace {

using namespace statements;

// Each query orders its rows by a key, so that equal contents dump as equal text. The rounds query
// leaves out reported_at, a column that schemas before version 5 do not have.
constexpr std::array<const char*, 11> kDumpQueries = {
    "SELECT id, secret_hash, name, created_at FROM players ORDER BY id",
    "SELECT id, player_id, token_hash, expires_at FROM sessions ORDER BY id",
    "SELECT stage, player_id, score, rank_score, achieved_at, reports FROM scores ORDER BY stage, player_id",
    "SELECT stage, score, players FROM score_counts ORDER BY stage, score",
    "SELECT stage, bucket, players FROM score_buckets ORDER BY stage, bucket",
    "SELECT player_id, submission_id, stage, score, replay_hash, best, new_best FROM submissions "
    "ORDER BY player_id, submission_id",
    "SELECT player_id, stage, unlocked_at FROM achievements ORDER BY player_id, stage",
    "SELECT stage, player_id, replay FROM replays ORDER BY stage, player_id",
    "SELECT identity, player_id FROM rounds ORDER BY identity",
    // The tables that came later are dumped only when they hold rows, so that a database upgraded
    // from an older schema (which had none) dumps as it did before.
    "SELECT id, install, day, name, stage, language, params FROM events ORDER BY id",
    // Only the tickets reports have used: issuing one changes no board.
    "SELECT id, player_id, stage, seed, issued_at, expires_at, claimed_by FROM round_tickets WHERE claimed_by <> '' "
    "ORDER BY id",
};
// Index of the first query whose table may be absent. kLaterTables runs parallel to the queries
// from here on: query 10 belongs to kLaterTables[1]. A new later table needs an entry in both
// arrays.
constexpr std::size_t kFirstLaterTable = 9;
constexpr std::array<const char*, 2> kLaterTables = {"events", "round_tickets"};
constexpr int kFirstDumpStatement = 30;
constexpr int kLastDumpStatement = 55;  // the last query's slot (the ones before it are taken)

// Rolls back unless committed, so that a throw inside leaves nothing half written.
class Transaction {
public:
    // Declare it after the pooled connection: locals are destroyed in reverse order, so the
    // rollback then happens before the connection goes back to the pool.
    explicit Transaction(Connection& connection) : m_connection(connection) { m_connection.BeginWrite(); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction() {
        if (m_open && !m_connection.Broken()) {
            // This may run while another exception is unwinding the stack, where a second one
            // leaving the destructor would end the process.
            try {
                m_connection.Rollback();
            } catch (const DatabaseError&) {
            }
        }
    }
    void Commit() {
        // If the commit throws, m_open is still true and the destructor tries to roll back.
        m_connection.Commit();
        m_open = false;
    }

private:
    Connection& m_connection;
    bool m_open = true;
};

// The span points into the caller's braced list, which lives only until the call returns.
Rows Run(Connection& connection, const Statement& statement, std::initializer_list<Value> params) {
    return connection.Run(statement, std::span<const Value>(params.begin(), params.size()));
}

// The default name is made on reading and not stored, so an empty name in the table means that
// none was chosen.
std::string ShownName(std::int64_t playerId, const std::string& name) {
    return name.empty() ? DefaultName(playerId) : name;
}

// Expects the player id, name and score in the first three cells, in board order. The rank follows
// from the position alone, so rows with equal scores still get different ranks.
std::vector<BoardEntry> Entries(const Rows& rows, std::int64_t firstRank, std::int64_t step) {
    std::vector<BoardEntry> entries;
    std::int64_t rank = firstRank;
    for (const Row& row : rows) {
        const std::int64_t id = row.Int(0);
        entries.push_back({rank, id, ShownName(id, row.Text(1)), row.Int(2)});
        rank += step;
    }
    return entries;
}

// Whether this process sweeps now: once a minute at most, whichever request comes first.
bool SweepDue(std::atomic<std::int64_t>& nextMs, std::int64_t nowMs) {
    constexpr std::int64_t kSweepEveryMs = 60'000;
    std::int64_t next = nextMs.load();
    // Threads that read the same due time race on the exchange and one wins; the others find the
    // value changed and get false. With next at 100,000, a call at 130,000 sweeps and moves it to
    // 190,000.
    return nowMs >= next && nextMs.compare_exchange_strong(next, nowMs + kSweepEveryMs);
}

// The stored answer of a submission as a repeat of `round` gets it: the same, or a conflict.
ReportOutcome Repeat(const Row& stored, const ReportedRound& round) {
    // The cells are stage, score, best, the new-best flag and the replay hash. A conflict still
    // carries the stored figures, not those of the new report.
    ReportOutcome outcome{ReportOutcome::Kind::Repeated, static_cast<int>(stored.Int(0)), stored.Int(1), stored.Int(2),
                          stored.Int(3) != 0};
    if (outcome.stage != round.stage || outcome.score != round.score || stored.Text(4) != round.replayHash)
        outcome.kind = ReportOutcome::Kind::Conflict;
    return outcome;
}

}  // namespace

std::string DefaultName(std::int64_t playerId) {
    return "Player " + std::to_string(playerId);
}

// The pools are built from *m_database, so the class must declare m_database before them. The
// limit pool gets a quarter of the connections but at least one: 16 gives 4, and 3 gives 1.
ScoreStore::ScoreStore(std::unique_ptr<Database> database, std::size_t connections, int schemaVersion)
    : m_database(std::move(database)),
      m_pool(*m_database, connections),
      m_limitPool(*m_database, std::max<std::size_t>(1, connections / 4),
                  std::string(m_database->UnsyncedCommitsSql())) {
    auto connection = m_pool.Acquire();
    // The check comes before the upgrade, so that damaged data is refused before any schema step
    // changes it.
    m_database->CheckIntegrity(*connection);
    m_versionFound = UpgradeSchema(*m_database, *connection, schemaVersion);
    // Report reads this to pick a statement that fits the schema, which may be an older one than
    // the build's.
    m_schemaVersion = schemaVersion;
}

std::int64_t ScoreStore::AddPlayer(const std::string& secretHash, std::int64_t nowMs) {
    auto connection = m_pool.Acquire();
    Transaction transaction(*connection);
    const std::int64_t id = Run(*connection, kInsertPlayer, {secretHash, nowMs}).at(0).Int(0);
    transaction.Commit();
    return id;
}

std::optional<std::string> ScoreStore::SecretHash(std::int64_t playerId) {
    auto connection = m_pool.Acquire();
    Rows rows = Run(*connection, kSecretHash, {playerId});
    if (rows.empty()) return std::nullopt;
    return rows[0].Text(0);
}

void ScoreStore::AddSession(const std::string& sessionId, std::int64_t playerId, const std::string& tokenHash,
                            std::int64_t expiresAtMs, std::int64_t nowMs, std::int64_t maxLive) {
    auto connection = m_pool.Acquire();
    Transaction transaction(*connection);
    Run(*connection, kDropExpiredSessions, {playerId, nowMs});
    Run(*connection, kInsertSession, {sessionId, playerId, tokenHash, expiresAtMs});
    // Runs after the insert, so that the new session is already among the player's sessions when
    // the limit is applied.
    Run(*connection, kRevokeOldSessions, {playerId, maxLive});
    transaction.Commit();
    // The sweep is a transaction of its own after the commit, so a failure in it cannot undo the
    // new session.
    if (SweepDue(m_nextSessionSweepMs, nowMs)) {
        Transaction sweep(*connection);
        Run(*connection, kSweepExpiredSessions, {nowMs});
        sweep.Commit();
    }
}

std::optional<SessionRecord> ScoreStore::FindSession(const std::string& sessionId) {
    auto connection = m_pool.Acquire();
    Rows rows = Run(*connection, kFindSession, {sessionId});
    if (rows.empty()) return std::nullopt;
    return SessionRecord{rows[0].Int(0), rows[0].Text(1), rows[0].Int(2)};
}

void ScoreStore::SetName(std::int64_t playerId, const std::string& name) {
    auto connection = m_pool.Acquire();
    Transaction transaction(*connection);
    Run(*connection, kSetName, {playerId, name});
    transaction.Commit();
}

ReportOutcome ScoreStore::Report(std::int64_t playerId, const ReportedRound& round, std::int64_t nowMs) {
    auto connection = m_pool.Acquire();
    Transaction transaction(*connection);
    const std::int64_t stage = round.stage;
    const std::int64_t score = round.score;
    // Claiming the submission id first makes a concurrent resend wait for this transaction and
    // then find its answer, instead of counting the report a second time.
    if (Run(*connection, kClaimSubmission, {playerId, round.submissionId, stage, score, round.replayHash}).empty()) {
        // No row from the claim means that the player has used this submission id before. Its
        // stored answer is returned and nothing is counted again.
        const Row stored = Run(*connection, kStoredSubmission, {playerId, round.submissionId}).at(0);
        transaction.Commit();
        return Repeat(stored, round);
    }
    // A report without a ticket id skips this claim. The refusal returns without a commit, so the
    // rollback also removes the submission claim and the id is not left holding a placeholder
    // answer.
    if (!round.ticketId.empty() &&
        Run(*connection, kClaimTicket, {round.ticketId, playerId, round.replayHash, nowMs}).empty()) {
        return ReportOutcome{ReportOutcome::Kind::TicketTaken, round.stage, score, 0, false};
    }
    // A round is anyone's only once: the first report of it keeps it, for ranked and unranked times
    // alike (a worse time than the player's best is not kept on the board, but its round is).
    const Rows claimed = m_schemaVersion >= 5
                             ? Run(*connection, kClaimDatedRound, {round.roundIdentity, playerId, nowMs})
                             : Run(*connection, kClaimRound, {round.roundIdentity, playerId});
    // The statement answers with the round's holder, whether that is new or from before. The
    // player's own earlier round therefore passes, and another player's is refused, with the
    // ticket claim rolled back too.
    if (claimed.at(0).Int(0) != playerId) {
        return ReportOutcome{ReportOutcome::Kind::RoundTaken, round.stage, score, 0, false};
    }
    const Row board = Run(*connection, kUpsertScore, {stage, playerId, score, nowMs}).at(0);
    const std::int64_t best = board.Int(0);
    const std::int64_t previous = board.Int(1);
    // For a score of 450, best 450 and previous 300 make a new best. Best 450 and previous 450 do
    // not: a tie must not be counted twice. A previous of 0 means there was no earlier score, so
    // nothing is uncounted below.
    const bool newBest = best == score && previous < score;
    if (newBest) {
        // The lower score first, and the counts before the buckets, always: two reports then take
        // these row locks in one order and cannot deadlock.
        if (previous > 0) Run(*connection, kUncountScore, {stage, previous});
        Run(*connection, kCountScore, {stage, score});
        // Integer division puts neighbouring scores in one bucket. When the old and new best share
        // a bucket, the two statements cancel out and its count stays the same.
        if (previous > 0) Run(*connection, kUncountBucket, {stage, previous / kBucketTenths});
        Run(*connection, kCountBucket, {stage, score / kBucketTenths});
        // Replaced only with a new best, so that the kept replay is the one behind the board
        // entry.
        Run(*connection, kKeepReplay, {stage, playerId, round.replayBase64});
    }
    // Completes the row claimed at the start. Both steps are in one transaction, so a resend reads
    // the final best and flag, not the claim's interim values.
    Run(*connection, kAnswerSubmission, {playerId, round.submissionId, best, std::int64_t{newBest ? 1 : 0}});
    transaction.Commit();
    return ReportOutcome{ReportOutcome::Kind::Stored, round.stage, score, best, newBest};
}

void ScoreStore::AddTicket(const RoundTicket& ticket, std::int64_t maxUnused, std::int64_t nowMs) {
    auto connection = m_pool.Acquire();
    Transaction transaction(*connection);
    Run(*connection, kInsertTicket,
        {ticket.id, ticket.playerId, std::int64_t{ticket.stage}, ticket.seed, ticket.issuedAtMs, ticket.expiresAtMs});
    // The new ticket is inserted first, so it is there when the limit on unused tickets is
    // applied.
    Run(*connection, kRevokeOldTickets, {ticket.playerId, maxUnused});
    transaction.Commit();
    if (SweepDue(m_nextTicketSweepMs, nowMs)) {
        // A round's identity only tells a copy of it while its ticket lives: any later report of the
        // same round needs a ticket of its own, whose seed is another.
        Transaction sweep(*connection);
        Run(*connection, kSweepExpiredTickets, {nowMs});
        // The lifetime is taken from the ticket just added and stands for all tickets, so they
        // need to share one. A ticket issued at 5,000,000 and expiring at 8,600,000 lives
        // 3,600,000 ms; at 5,000,000 the cut-off is 1,400,000.
        Run(*connection, kForgetRounds, {nowMs - (ticket.expiresAtMs - ticket.issuedAtMs)});
        sweep.Commit();
    }
}

std::optional<RoundTicket> ScoreStore::FindTicket(const std::string& ticketId) {
    auto connection = m_pool.Acquire();
    const Rows rows = Run(*connection, kFindTicket, {ticketId});
    if (rows.empty()) return std::nullopt;
    const Row& row = rows[0];
    return RoundTicket{ticketId,   row.Int(0), static_cast<int>(row.Int(1)), row.Int(2), row.Int(3),
                       row.Int(4), row.Text(5)};
}

// A read that claims nothing, giving a resend the same answer as Report would. Report must still
// make its own check, since the same submission may be stored between the two calls.
std::optional<ReportOutcome> ScoreStore::StoredReport(std::int64_t playerId, const ReportedRound& round) {
    auto connection = m_pool.Acquire();
    const Rows rows = Run(*connection, kStoredSubmission, {playerId, round.submissionId});
    if (rows.empty()) return std::nullopt;
    return Repeat(rows[0], round);
}

// The lookup uses the claimed stage and score as well as the hash, so the same replay under
// another claim is not found. No value means not yet judged, which differs from a verdict with an
// empty refusal.
std::optional<KeptVerdict> ScoreStore::StoredVerdict(const ReportedRound& round) {
    auto connection = m_pool.Acquire();
    Rows rows = Run(*connection, kReplayVerdict, {round.replayHash, std::int64_t{round.stage}, round.score});
    if (rows.empty()) return std::nullopt;
    return KeptVerdict{rows[0].Text(0), rows[0].Text(1)};
}

void ScoreStore::KeepVerdict(const ReportedRound& round, const std::string& refusal, std::int64_t nowMs,
                             std::int64_t maxKept) {
    auto connection = m_pool.Acquire();
    Transaction transaction(*connection);
    Run(*connection, kKeepReplayVerdict,
        {round.replayHash, std::int64_t{round.stage}, round.score, refusal, round.roundIdentity, nowMs});
    transaction.Commit();
    if (SweepDue(m_nextVerdictSweepMs, nowMs)) {
        Transaction sweep(*connection);
        // The sweep limits by number, not by age, and a negative limit counts as 0.
        Run(*connection, kForgetOldVerdicts, {std::max<std::int64_t>(maxKept, 0)});
        sweep.Commit();
    }
}

std::optional<std::string> ScoreStore::Replay(int stage, std::int64_t playerId) {
    auto connection = m_pool.Acquire();
    Rows rows = Run(*connection, kReplay, {std::int64_t{stage}, playerId});
    if (rows.empty()) return std::nullopt;
    // The cell is moved out, which saves copying a long replay text.
    return std::move(rows[0].cells.at(0)).value_or("");
}

Unlock ScoreStore::UnlockAchievement(std::int64_t playerId, int stage, std::int64_t nowMs) {
    auto connection = m_pool.Acquire();
    Transaction transaction(*connection);
    Rows inserted = Run(*connection, kInsertAchievement, {playerId, std::int64_t{stage}, nowMs});
    Unlock unlock;
    // The insert gives a row only for a first unlock. Otherwise the earlier time is read back, so
    // unlocking again changes nothing and answers with the original time and false.
    if (!inserted.empty()) {
        unlock = {inserted[0].Int(0), true};
    } else {
        unlock = {Run(*connection, kAchievementTime, {playerId, std::int64_t{stage}}).at(0).Int(0), false};
    }
    transaction.Commit();
    return unlock;
}

std::vector<BoardEntry> ScoreStore::Top(int stage, int count) {
    auto connection = m_pool.Acquire();
    return Entries(Run(*connection, kTop, {std::int64_t{stage}, std::int64_t{count}}), 1, 1);
}

AroundPlayer ScoreStore::Around(int stage, std::int64_t playerId, int count) {
    auto connection = m_pool.Acquire();
    AroundPlayer around;
    const Rows self = Run(*connection, kPlayerPlace, {std::int64_t{stage}, playerId});
    if (self.empty()) return around;
    const std::int64_t rankScore = self[0].Int(0);
    const std::int64_t achievedAt = self[0].Int(1);
    // Cell 4 is the number of entries ahead of the player, so the rank is one more.
    const BoardEntry player{self[0].Int(4) + 1, playerId, ShownName(playerId, self[0].Text(2)), self[0].Int(3)};
    Rows rows =
        Run(*connection, kNeighbours, {std::int64_t{stage}, rankScore, achievedAt, playerId, std::int64_t{count}});
    // The board's order: negated score, then time, then player id. The neighbours are sorted here,
    // so the statement may return them in any order.
    auto key = [](const Row& row) { return std::tuple(row.Int(3), row.Int(4), row.Int(0)); };
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return key(a) < key(b); });
    const auto firstBelow = std::find_if(rows.begin(), rows.end(), [&](const Row& row) {
        return key(row) > std::tuple(rankScore, achievedAt, playerId);
    });
    const auto above = static_cast<std::int64_t>(firstBelow - rows.begin());
    // The rows must not include the player, who is inserted here. At rank 5 with two rows above,
    // four rows get ranks 3, 4, 5 and 6; the player goes in at index 2 with rank 5, and the loop
    // raises the last two to 6 and 7.
    around.entries = Entries(rows, player.rank - above, 1);
    around.entries.insert(around.entries.begin() + above, player);
    for (auto it = around.entries.begin() + above + 1; it != around.entries.end(); ++it) ++it->rank;
    around.player = player;
    return around;
}

std::vector<Profile> ScoreStore::Profiles(std::span<const std::int64_t> playerIds) {
    auto connection = m_pool.Acquire();
    std::unordered_map<std::int64_t, std::string> names;
    std::vector<Value> params;
    for (std::size_t first = 0; first < playerIds.size(); first += kProfileBatch) {
        // The statement takes a fixed number of parameters, so a short last batch is padded with
        // 0. A row found for the padding does no harm, as names are looked up only for the ids
        // asked for.
        params.assign(kProfileBatch, std::int64_t{0});
        const std::size_t count = std::min<std::size_t>(kProfileBatch, playerIds.size() - first);
        for (std::size_t i = 0; i < count; ++i) params[i] = playerIds[first + i];
        for (const Row& row : connection->Run(ProfilesStatement(), params)) names[row.Int(0)] = row.Text(1);
    }
    std::vector<Profile> profiles;
    // Walking the request keeps its order and repeats its duplicates; ids without a player are
    // left out.
    for (std::int64_t id : playerIds) {
        if (auto it = names.find(id); it != names.end()) profiles.push_back({id, ShownName(id, it->second)});
    }
    return profiles;
}

void ScoreStore::AddEvents(const std::string& install, const std::string& language,
                           const std::vector<StoredEvent>& events, std::int64_t nowMs) {
    constexpr std::int64_t kDayMs = 86400000;
    auto connection = m_pool.Acquire();
    // One transaction for the batch: either all its events are stored or none are.
    Transaction transaction(*connection);
    for (const StoredEvent& event : events) {
        // Whole days since 1970 by integer division: 172,800,001 ms is day 2. The events of a
        // batch share the time of receipt.
        Run(*connection, kInsertEvent,
            {install, nowMs / kDayMs, nowMs, event.name, event.stage, language, event.params});
    }
    transaction.Commit();
}

EventSummary ScoreStore::Events(std::int64_t sinceDay) {
    auto connection = m_pool.Acquire();
    EventSummary summary;
    for (const Row& row : Run(*connection, kEventDays, {sinceDay})) {
        summary.days.push_back({row.Int(0), row.Int(1), row.Int(2)});
    }
    for (const Row& row : Run(*connection, kEventCounts, {sinceDay})) {
        summary.counts.push_back({row.Text(0), row.Text(1), row.Int(2), row.Int(3)});
    }
    for (const Row& row : Run(*connection, kEventLanguages, {sinceDay})) {
        summary.languages.emplace_back(row.Text(0), row.Int(1));
    }
    return summary;
}

std::vector<AchievementRecord> ScoreStore::Achievements(std::int64_t playerId) {
    auto connection = m_pool.Acquire();
    std::vector<AchievementRecord> records;
    for (const Row& row : Run(*connection, kAchievements, {playerId})) {
        records.push_back({static_cast<int>(row.Int(0)), row.Int(1)});
    }
    return records;
}

std::int64_t ScoreStore::TakeTokens(const std::string& key, std::int64_t wanted, double perSecond, double burst,
                                    std::int64_t nowMs) {
    auto connection = m_limitPool.Acquire();
    // Now and then one process drops the buckets that have long since refilled, so that the table
    // holds the keys of the last minute or so, not of every client ever seen.
    const auto refillMs = static_cast<std::int64_t>(burst / perSecond * 1000.0);
    // A dropped bucket starts full again, so it is kept at least as long as it takes to refill. A
    // burst of 30 at 0.25 a second refills in 120,000 ms and is kept that long; 10 at 1 a second
    // needs 10,000 and is kept 60,000. perSecond must be above zero.
    const std::int64_t keepMs = std::max<std::int64_t>(60'000, refillMs);
    std::int64_t next = m_nextForgetMs.load();
    if (nowMs >= next && m_nextForgetMs.compare_exchange_strong(next, nowMs + keepMs)) {
        Run(*connection, kForgetRateBuckets, {nowMs - keepMs});
    }
    // Value has no floating type, so the rate and burst travel as text with six decimals, 0.25 as
    // 0.250000. The answer is the number of tokens granted.
    return Run(*connection, TakeTokensStatement(),
               {key, nowMs, std::to_string(perSecond), std::to_string(burst), wanted})
        .at(0)
        .Int(0);
}

std::int64_t ScoreStore::ReportCount(int stage, std::int64_t playerId) {
    auto connection = m_pool.Acquire();
    Rows rows = Run(*connection, kReportCount, {std::int64_t{stage}, playerId});
    // A player without a board entry on the stage has 0 reports.
    return rows.empty() ? 0 : rows[0].Int(0);
}

std::string ScoreStore::Dump() {
    auto connection = m_pool.Acquire();
    std::string text;
    for (std::size_t i = 0; i < kDumpQueries.size(); ++i) {
        const bool later = i >= kFirstLaterTable;
        // Tested before the query runs, because a statement on a missing table would fail.
        if (later && !m_database->HasTable(*connection, kLaterTables[i - kFirstLaterTable])) continue;
        const bool last = i + 1 == kDumpQueries.size();
        // Each query needs a number of its own, as connections keep statements prepared by number.
        // Indexes 0 to 9 take 30 to 39, and index 10 takes 55.
        const Statement statement{last ? kLastDumpStatement : kFirstDumpStatement + static_cast<int>(i),
                                  kDumpQueries[i]};
        const Rows rows = connection->Run(statement, {});
        if (later && rows.empty()) continue;
        for (const Row& row : rows) {
            for (const auto& cell : row.cells) text += (cell ? *cell : "NULL") + "|";
            text += "\n";
        }
        // Marks the end of a table, also of an empty one among the first nine. An empty later
        // table is skipped before this and leaves no mark.
        text += "--\n";
    }
    return text;
}

}  // namespace zorblent::server
