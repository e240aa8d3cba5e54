// What the server keeps: players with the hash of their secret and their display name, sign-in
// sessions, each stage's board (each player's best score, with how many reports it has seen),
// the report answers by submission id, and unlocked achievements. Every operation is one short
// transaction over statements written once for both databases.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "server/storage/ConnectionPool.h"
#include "server/storage/EventRows.h"
#include "server/storage/Schema.h"

namespace zorblent::server {

struct BoardEntry {
    std::int64_t rank = 0;
    std::int64_t playerId = 0;
    std::string name;
    std::int64_t score = 0;
};

struct AroundPlayer {
    std::optional<BoardEntry> player;  // absent when the player has no score on the board
    std::vector<BoardEntry> entries;   // the neighbours and the player, in rank order
};

struct SessionRecord {
    std::int64_t playerId = 0;
    std::string tokenHash;
    std::int64_t expiresAtMs = 0;
};

struct ReportOutcome {
    // RoundTaken: the round is on file for another player; TicketTaken: its round ticket was used
    // by another report (or has expired meanwhile); nothing was stored for either.
    enum class Kind { Stored, Repeated, Conflict, RoundTaken, TicketTaken };
    Kind kind = Kind::Stored;
    int stage = 0;
    std::int64_t score = 0;
    std::int64_t best = 0;
    bool newBest = false;
};

// A report the checker accepted, as the store records it.
struct ReportedRound {
    std::string submissionId;
    int stage = 0;
    std::int64_t score = 0;
    std::string replayHash;     // the SHA-256 of the replay file, in hexadecimal
    std::string replayBase64;   // kept as the board's replay when the score is the player's new best
    std::string roundIdentity;  // what tells the played round from every other (RoundIdentity)
    std::string ticketId;       // the round ticket it was played on; empty for none
};

// A round ticket as issued: the seed a player's round on a stage starts from, for one report.
struct RoundTicket {
    std::string id;
    std::int64_t playerId = 0;
    int stage = 0;
    std::int64_t seed = 0;
    std::int64_t issuedAtMs = 0;
    std::int64_t expiresAtMs = 0;
    std::string claimedBy;  // the SHA-256 of the replay whose report used it; empty while unused
};

// What a replay's check answered, as kept: why it was refused, or, when `refusal` is empty, the
// identity of the round it was accepted for.
struct KeptVerdict {
    std::string refusal;
    std::string roundIdentity;
};

struct Unlock {
    std::int64_t unlockedAtMs = 0;
    bool newlyUnlocked = false;
};

struct Profile {
    std::int64_t playerId = 0;
    std::string name;
};

struct AchievementRecord {
    int stage = 0;
    std::int64_t unlockedAtMs = 0;
};

// The live sessions a player keeps by default: a device or two signing in now and then.
inline constexpr std::int64_t kMaxLiveSessions = 10;
// The replay verdicts kept by default: some 300 bytes each, so some 30 MB of the database.
inline constexpr std::int64_t kMaxKeptVerdicts = 100'000;

class ScoreStore {
public:
    // Checks the database for damage and brings its schema to `schemaVersion` (this build's; a
    // test makes an older one), refusing with a DatabaseError that names the problem.
    // `connections` bounds the connections held open for requests.
    ScoreStore(std::unique_ptr<Database> database, std::size_t connections, int schemaVersion = kSchemaVersion);

    std::int64_t AddPlayer(const std::string& secretHash, std::int64_t nowMs);
    std::optional<std::string> SecretHash(std::int64_t playerId);
    // Also drops the player's expired sessions, and the oldest beyond `maxLive` (the newest kept),
    // so that a flood of sign-ins keeps no more than that; now and then (once a minute at most)
    // sweeps every player's expired sessions too.
    void AddSession(const std::string& sessionId, std::int64_t playerId, const std::string& tokenHash,
                    std::int64_t expiresAtMs, std::int64_t nowMs, std::int64_t maxLive = kMaxLiveSessions);
    std::optional<SessionRecord> FindSession(const std::string& sessionId);
    void SetName(std::int64_t playerId, const std::string& name);

    // Records a report once per (player, submission id) and answers a repeat with the first
    // answer; a repeat whose stage, score or replay differs is a conflict and changes nothing. The
    // board keeps the better of the stored and the reported score in one upsert, and the replay of
    // the best. A round already on file for another player is refused (RoundTaken) in the same
    // transaction; the same player may report a round again.
    ReportOutcome Report(std::int64_t playerId, const ReportedRound& round, std::int64_t nowMs);
    // Keeps a newly issued ticket. Also drops the player's expired tickets and the oldest unused
    // ones beyond `maxUnused` (the newest kept), so that no player hoards them; now and then (once a
    // minute at most) sweeps every expired ticket, and the round identities reported longer ago than
    // a ticket lives.
    void AddTicket(const RoundTicket& ticket, std::int64_t maxUnused, std::int64_t nowMs);
    std::optional<RoundTicket> FindTicket(const std::string& ticketId);

    // The answer a repeat of `round` gets (Repeated or Conflict); nothing when its submission id is
    // new. Read before a report's replay is checked, so that a resend is not played again.
    std::optional<ReportOutcome> StoredReport(std::int64_t playerId, const ReportedRound& round);
    // The verdict given before on a replay (by its hash) checked against the same stage and score;
    // nothing when it was never checked so.
    std::optional<KeptVerdict> StoredVerdict(const ReportedRound& round);
    // Keeps the verdict on a replay against its claim (an empty refusal, with the round's identity,
    // when it was accepted), so that sending it again costs no check. Now and then (once a minute at
    // most) forgets all but the newest `maxKept`: a flood of distinct refused files grows the table
    // no further, and a file whose verdict was forgotten is only checked again when it comes back.
    void KeepVerdict(const ReportedRound& round, const std::string& refusal, std::int64_t nowMs,
                     std::int64_t maxKept = kMaxKeptVerdicts);
    // The base64 replay of the player's best on the stage, when the board has one.
    std::optional<std::string> Replay(int stage, std::int64_t playerId);
    Unlock UnlockAchievement(std::int64_t playerId, int stage, std::int64_t nowMs);

    std::vector<BoardEntry> Top(int stage, int count);
    // Up to `count` places on each side of the player.
    AroundPlayer Around(int stage, std::int64_t playerId, int count);
    // In the order asked, unknown ids left out; one statement for up to 100 ids.
    std::vector<Profile> Profiles(std::span<const std::int64_t> playerIds);
    std::vector<AchievementRecord> Achievements(std::int64_t playerId);

    // Whether several server processes may share the database, which then keeps the rate limits.
    bool SharedByProcesses() const { return m_database->SharedByProcesses(); }
    // Takes up to `wanted` tokens from the shared bucket of `key` (refilled at `perSecond` up to
    // `burst`) and answers how many it got: all, one, or none when the bucket is empty.
    std::int64_t TakeTokens(const std::string& key, std::int64_t wanted, double perSecond, double burst,
                            std::int64_t nowMs);
    // The schema version the database had when the store opened it (0: it was empty).
    int SchemaVersionFound() const { return m_versionFound; }

    // Keeps a checked batch of analytics events in one transaction, dated by the server's clock.
    void AddEvents(const std::string& install, const std::string& language, const std::vector<StoredEvent>& events,
                   std::int64_t nowMs);
    // What the events received since `sinceDay` (days since 1970) tell.
    EventSummary Events(std::int64_t sinceDay);

    // How many reports a player's board entry has counted (0 without an entry).
    std::int64_t ReportCount(int stage, std::int64_t playerId);
    // Every row of every table in key order, as text: lets a test see that a refused request
    // changed nothing.
    std::string Dump();

private:
    std::unique_ptr<Database> m_database;
    ConnectionPool m_pool;
    // The rate limits' connections, whose commits do not wait for the disk.
    ConnectionPool m_limitPool;
    int m_versionFound = 0;
    int m_schemaVersion = kSchemaVersion;
    std::atomic<std::int64_t> m_nextForgetMs{0};
    std::atomic<std::int64_t> m_nextSessionSweepMs{0};
    std::atomic<std::int64_t> m_nextTicketSweepMs{0};
    std::atomic<std::int64_t> m_nextVerdictSweepMs{0};
};

// The name shown for a player who has not set one.
std::string DefaultName(std::int64_t playerId);

}  // namespace zorblent::server
