// The store's life across server versions and damage: a database made by a server of schema
// version 1 is upgraded in place with everything kept, one made by a newer server is refused, and a
// damaged SQLite file is refused at start. Also the rate limits' buckets that several processes on
// one PostgreSQL database share, and the profiles' one statement.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/api/RateLimiter.h"
#include "server/api/Secrets.h"
#include "server/storage/Schema.h"
#include "server/storage/ScoreStore.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServerTestSupport.h"

namespace zorblent::server::test {
namespace {

constexpr std::int64_t kNow = 1'800'000'000'000;

class StorageTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        m_database = MakeTestDatabase(GetParam(), testing::UnitTest::GetInstance()->current_test_info()->name());
        if (m_database.target.empty()) GTEST_SKIP() << m_database.skipReason;
    }
    TestDatabase m_database;
};

// Players, sessions, names, reports of real rounds (the board, its counts, the replays, the
// rounds, the submissions) and achievements, written as a server of that schema writes them.
void Fill(ScoreStore& store) {
    for (int p = 0; p < 3; ++p) {
        const std::int64_t id = store.AddPlayer(Sha256Hex("secret" + std::to_string(p)), kNow);
        store.AddSession("session" + std::to_string(p), id, Sha256Hex("token"), kNow + 1000, kNow);
        store.SetName(id, "Name " + std::to_string(p));
        for (int r = 0; r < 2; ++r) {
            const RealReplay& replay = MadeReplay(p, 3 + 2 * r);
            const ReportedRound round{"s" + std::to_string(r),
                                      replay.stage,
                                      replay.score,
                                      Sha256Hex(replay.base64),
                                      replay.base64,
                                      "round-" + std::to_string(p * 10 + r),
                                      {}};
            ASSERT_EQ(store.Report(id, round, kNow + r).kind, ReportOutcome::Kind::Stored);
        }
        store.UnlockAchievement(id, p, kNow);
    }
}

TEST_P(StorageTest, AVersionOneDatabaseIsUpgradedWithEverythingKept) {
    std::string before;
    {
        ScoreStore old(OpenDatabase(m_database.target), 2, 1);
        EXPECT_EQ(old.SchemaVersionFound(), 0);
        Fill(old);
        before = old.Dump();
    }
    {
        auto database = OpenDatabase(m_database.target);
        auto connection = database->Connect();
        EXPECT_EQ(SchemaVersion(*database, *connection), 1);
        EXPECT_FALSE(database->HasTable(*connection, "schema_version"));
        EXPECT_FALSE(database->HasTable(*connection, "rate_buckets"));
    }
    ScoreStore upgraded(OpenDatabase(m_database.target), 2);
    EXPECT_EQ(upgraded.SchemaVersionFound(), 1);
    EXPECT_EQ(upgraded.Dump(), before);
    // What version 2 added works, and the old data goes on as before.
    EXPECT_EQ(upgraded.TakeTokens("address:127.0.0.1", 3, 1, 5, kNow), 3);
    const RealReplay& better = MadeReplay(0, 9);
    const auto player = upgraded.Top(0, 1).at(0).playerId;
    const ReportOutcome outcome = upgraded.Report(
        player, {"s9", 0, better.score, Sha256Hex(better.base64), better.base64, "round-new", {}}, kNow + 5);
    EXPECT_TRUE(outcome.newBest);
    EXPECT_EQ(upgraded.Top(0, 1).at(0).score, better.score);
    EXPECT_EQ(upgraded.Profiles(std::vector<std::int64_t>{player}).at(0).name, "Name 0");

    ScoreStore again(OpenDatabase(m_database.target), 2);
    EXPECT_EQ(again.SchemaVersionFound(), kSchemaVersion);
}

// A database filled by a server of schema `version`, and what it held then.
std::string FilledAt(const std::string& target, int version) {
    ScoreStore old(OpenDatabase(target), 2, version);
    Fill(old);
    return old.Dump();
}

TEST_P(StorageTest, AVersionTwoDatabaseIsUpgradedAndKeepsReplayVerdicts) {
    const std::string before = FilledAt(m_database.target, 2);
    ScoreStore upgraded(OpenDatabase(m_database.target), 2);
    EXPECT_EQ(upgraded.SchemaVersionFound(), 2);
    EXPECT_EQ(upgraded.Dump(), before);
    const RealReplay& replay = MadeReplay(1, 9);
    const ReportedRound round{"s9", replay.stage, replay.score, Sha256Hex(replay.base64), replay.base64, "round-9", {}};
    EXPECT_FALSE(upgraded.StoredVerdict(round).has_value());
    upgraded.KeepVerdict(round, "a reason", kNow);
    EXPECT_EQ(upgraded.StoredVerdict(round)->refusal, "a reason");
    ReportedRound otherClaim = round;
    otherClaim.score += 1;
    EXPECT_FALSE(upgraded.StoredVerdict(otherClaim).has_value());
    // An accepted replay is kept with its round's identity and no refusal.
    upgraded.KeepVerdict(otherClaim, "", kNow);
    EXPECT_EQ(upgraded.StoredVerdict(otherClaim)->refusal, "");
    EXPECT_EQ(upgraded.StoredVerdict(otherClaim)->roundIdentity, "round-9");
}

// A flood of distinct refused files keeps no more verdicts than the bound once the sweep comes
// round (once a minute): the newest stay, the oldest go, and one that went is simply not known.
TEST_P(StorageTest, KeptVerdictsAreBoundedToTheNewest) {
    ScoreStore store(OpenDatabase(m_database.target), 2);
    constexpr std::int64_t kKept = 3;
    const auto claim = [](int n) {
        return ReportedRound{"s", 0, 10 + n, Sha256Hex("file" + std::to_string(n)), "", "", ""};
    };
    constexpr int kFlood = 8;
    for (int n = 0; n < kFlood; ++n) store.KeepVerdict(claim(n), "refused " + std::to_string(n), kNow + n, kKept);
    for (int n = 0; n < kFlood; ++n)
        EXPECT_TRUE(store.StoredVerdict(claim(n)).has_value()) << n << ": swept before a minute went by";
    store.KeepVerdict(claim(kFlood), "refused", kNow + 60'000, kKept);
    for (int n = 0; n <= kFlood; ++n) {
        const auto kept = store.StoredVerdict(claim(n));
        EXPECT_EQ(kept.has_value(), n > kFlood - kKept) << n;
        if (kept && n < kFlood) {
            EXPECT_EQ(kept->refusal, "refused " + std::to_string(n));
        }
    }
}

TEST_P(StorageTest, AVersionFourDatabaseIsUpgradedAndTakesRoundTickets) {
    const std::string before = FilledAt(m_database.target, 4);
    ScoreStore upgraded(OpenDatabase(m_database.target), 2);
    EXPECT_EQ(upgraded.SchemaVersionFound(), 4);
    EXPECT_EQ(upgraded.Dump(), before);
    const auto player = upgraded.Top(0, 1).at(0).playerId;
    const RoundTicket ticket{"t1", player, 0, 7, kNow, kNow + 60'000, ""};
    upgraded.AddTicket(ticket, 10, kNow);
    EXPECT_EQ(upgraded.FindTicket("t1")->seed, 7);
    // A report on it uses it; another report of another round cannot.
    const RealReplay& better = MadeReplay(0, 9);
    ReportedRound round{"s9", 0, better.score, Sha256Hex(better.base64), better.base64, "round-new", "t1"};
    EXPECT_EQ(upgraded.Report(player, round, kNow + 5).kind, ReportOutcome::Kind::Stored);
    EXPECT_EQ(upgraded.FindTicket("t1")->claimedBy, round.replayHash);
    round.submissionId = "s10";
    round.replayHash = "another";
    round.roundIdentity = "round-other";
    EXPECT_EQ(upgraded.Report(player, round, kNow + 6).kind, ReportOutcome::Kind::TicketTaken);
    // The identities of the rounds reported before the upgrade (undated) went with the first sweep of
    // expired tickets; the new one is kept while tickets of its age may still live.
    const std::string after = upgraded.Dump();
    EXPECT_NE(after.find("round-new|"), std::string::npos) << after;
    EXPECT_EQ(after.find("round-0|"), std::string::npos) << after;
}

TEST_P(StorageTest, ADatabaseOfANewerSchemaIsRefused) {
    { ScoreStore made(OpenDatabase(m_database.target), 1); }
    {
        auto database = OpenDatabase(m_database.target);
        auto connection = database->Connect();
        connection->Execute("UPDATE schema_version SET version = " + std::to_string(kSchemaVersion + 1));
    }
    const std::string expected = "the database's schema is version " + std::to_string(kSchemaVersion + 1) +
                                 ", newer than this server's " + std::to_string(kSchemaVersion);
    try {
        ScoreStore refused(OpenDatabase(m_database.target), 1);
        ADD_FAILURE() << "a database of a newer schema was opened";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
    }
#ifndef ZORBLENT_SERVER_SKIP_FAULT_TESTS
    const ProgramExit exit = RunServerProgram({"--db", m_database.target, "--listen", "127.0.0.1:0"}, 20);
    EXPECT_EQ(exit.status, 1) << exit.output;
    EXPECT_NE(exit.output.find(expected), std::string::npos) << exit.output;
#endif
}

// On a shared database the limit holds for all processes together: two limiters (two processes'
// stores) on one key allow the bucket once, leases or not, and refill it once.
TEST_P(StorageTest, RateLimitsHoldAcrossProcessesOnOneDatabase) {
    if (GetParam() != Backend::Postgres) GTEST_SKIP() << "an SQLite file is served by one process";
    struct Case {
        double perSecond, burst;
        int requests;
    };
    for (const Case& c : {Case{5, 10, 40}, Case{100, 200, 600}, Case{1000, 2000, 5000}}) {
        ScoreStore one(OpenDatabase(m_database.target), 2), two(OpenDatabase(m_database.target), 2);
        const std::string scope = "case" + std::to_string(static_cast<int>(c.perSecond));
        RateLimiter a(c.perSecond, c.burst, &one, scope), b(c.perSecond, c.burst, &two, scope);
        int allowed = 0;
        for (int i = 0; i < c.requests; ++i) allowed += (i % 2 ? a : b).Allow("10.0.0.7", kNow) ? 1 : 0;
        EXPECT_EQ(allowed, static_cast<int>(c.burst)) << c.perSecond << "/s";
        // A second later, one second's worth more, again for both together (at most a lease each
        // left unspent by the other process's turn).
        int later = 0;
        for (int i = 0; i < c.requests; ++i) later += (i % 2 ? a : b).Allow("10.0.0.7", kNow + 1000) ? 1 : 0;
        EXPECT_LE(later, static_cast<int>(c.perSecond)) << c.perSecond << "/s";
        EXPECT_GE(later, static_cast<int>(c.perSecond * 0.8)) << c.perSecond << "/s";
        // Another key is not held back by this one.
        EXPECT_TRUE(a.Allow("10.0.0.8", kNow + 1000));
    }
    // Many requests of one key at once, in both processes, within the burst: all allowed (they
    // share one lease at a time in each process instead of each draining the bucket by a lease).
    ScoreStore one(OpenDatabase(m_database.target), 8), two(OpenDatabase(m_database.target), 8);
    RateLimiter a(1000, 2000, &one, "crowd"), b(1000, 2000, &two, "crowd");
    std::atomic<int> refused = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 32; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) refused += (t % 2 ? a : b).Allow("10.0.0.9", kNow) ? 0 : 1;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(refused, 0);
}

TEST_P(StorageTest, ProfilesComeInTheOrderAskedWhateverTheirNumber) {
    ScoreStore store(OpenDatabase(m_database.target), 1);
    std::vector<std::int64_t> players;
    for (int p = 0; p < 120; ++p) players.push_back(store.AddPlayer("hash", kNow));
    store.SetName(players[7], "Ann");
    // More than one statement's batch, with unknown ids and repeats among them.
    std::vector<std::int64_t> asked = {players[7], 999999, players[0]};
    for (std::int64_t id : players) asked.push_back(id);
    asked.push_back(players[7]);
    std::vector<std::int64_t> expected;
    for (std::int64_t id : asked) {
        if (id != 999999) expected.push_back(id);
    }
    const auto profiles = store.Profiles(asked);
    ASSERT_EQ(profiles.size(), expected.size());
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        EXPECT_EQ(profiles[i].playerId, expected[i]);
        EXPECT_EQ(profiles[i].name, profiles[i].playerId == players[7] ? "Ann" : DefaultName(profiles[i].playerId));
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// A copy of a good SQLite file with one page overwritten: the server refuses to start on it and
// says why, where it used to start and fail every request (page 2) or serve it without a word (the
// last page).
TEST(SqliteIntegrityTest, ADamagedFileIsRefusedAtStart) {
#ifdef ZORBLENT_SERVER_SKIP_FAULT_TESTS
    GTEST_SKIP() << "run in the normal build only";
#endif
    const TestDatabase good = MakeTestDatabase(Backend::Sqlite, "integrity");
    {
        ScoreStore store(OpenDatabase(good.target), 1);
        Fill(store);
    }
    {
        ServerProcess intact(good.target, {});
        EXPECT_GT(intact.port(), 0) << "the undamaged file is served";
    }
    std::ifstream header(good.target, std::ios::binary);
    unsigned char bytes[18] = {};
    header.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    const std::size_t pageSize = (static_cast<std::size_t>(bytes[16]) << 8) | bytes[17];
    const std::size_t pages = std::filesystem::file_size(good.target) / pageSize;
    ASSERT_GE(pages, 3u);
    for (const std::size_t page : {std::size_t{2}, pages}) {
        const std::string copy = good.target + ".page" + std::to_string(page);
        std::filesystem::copy_file(good.target, copy, std::filesystem::copy_options::overwrite_existing);
        {
            std::fstream file(copy, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(static_cast<std::streamoff>((page - 1) * pageSize));
            const std::string garbage(pageSize, '\xA5');
            file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
        }
        const ProgramExit exit = RunServerProgram({"--db", copy, "--listen", "127.0.0.1:0"}, 20);
        EXPECT_EQ(exit.status, 1) << "page " << page << " of " << pages << ": " << exit.output;
        EXPECT_NE(exit.output.find("the SQLite file " + copy + " is damaged"), std::string::npos)
            << "page " << page << ": " << exit.output;
    }
}

}  // namespace
}  // namespace zorblent::server::test
