// Round tickets: a report is ranked only when it was played on a ticket of its own player and stage,
// from the ticket's seed, used once, before the ticket expires, and claims no more time than has
// passed since the ticket was issued. Each refusal says why and stores nothing. Run against SQLite
// and PostgreSQL (under pg_virtualenv; skipped without one).
#include <gtest/gtest.h>

#include <thread>

#include "engine/base/Base64.h"
#include "tests/server/ServerTestSupport.h"

namespace zorblent::server::test {
namespace {

using nlohmann::json;

class RoundTicketTest : public ServerOnBackend {
protected:
    Reply Report(const Account& account, const std::string& body) {
        return m_client->Send("POST", ScoresPath(account), body, account.token);
    }
    // As much time as the round claims passes after the ticket was issued.
    void PlayFor(const RealReplay& round) { m_server->AdvanceClock(round.score * 100); }
};

// The ticket a report names, and the report: the ticket issued on `ticketStage` with `seed` to the
// owner, then `waitMs` after the ticket (past the time the round claims) or past its expiry.
struct TicketCase {
    const char* what;
    bool reportedByOther;
    int ticketStage;
    std::int64_t seed;
    std::int64_t waitMs;
    bool pastExpiry;
    enum class Named { Issued, AnotherIssued, NeverIssued, NoTicketId } named;
    int status;
    const char* error;  // a part of the error text; empty when ranked
};

TEST_P(RoundTicketTest, AReportIsRankedOnlyOnAnUnusedTicketOfItsPlayerStageAndSeedWithinItsTime) {
    using Named = TicketCase::Named;
    constexpr std::int64_t kSeed = kTestTicketSeed;
    // The tolerance, and a tenth of a second beyond it.
    constexpr auto kTooSoon = -static_cast<std::int64_t>(kTicketTimeToleranceSeconds * 1000) - 100;
    const std::vector<TicketCase> cases = {
        {"a good ticket", false, 1, kSeed, 0, false, Named::Issued, 200, ""},
        {"a good ticket, just within the tolerance", false, 1, kSeed, kTooSoon + 200, false, Named::Issued, 200, ""},
        {"another player's ticket", true, 1, kSeed, 0, false, Named::Issued, 422,
         "the round ticket belongs to another player"},
        {"a ticket of another stage", false, 2, kSeed, 0, false, Named::Issued, 422,
         "the round ticket is for stage 2, the report is of stage 1"},
        {"an expired ticket", false, 1, kSeed, 5000, true, Named::Issued, 422,
         "the round ticket expired 5 s before the report"},
        {"a round longer than its ticket's age", false, 1, kSeed, kTooSoon, false, Named::Issued, 422, "more than the"},
        {"a ticket of another seed", false, 1, kSeed + 1, 0, false, Named::Issued, 422,
         "the replay does not start from its round ticket's seed"},
        {"a replay of another ticket than the report's", false, 1, kSeed, 0, false, Named::AnotherIssued, 422,
         "the replay was played on another round ticket than the report names"},
        {"a ticket never issued", false, 1, kSeed, 0, false, Named::NeverIssued, 422, "unknown round ticket"},
        {"a ticket's id no server makes", false, 1, kSeed, 0, false, Named::NoTicketId, 400,
         "\"ticket\" is not a round ticket's id"},
    };
    int ranked = 0;
    for (const TicketCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A round is ranked for one player only: each ranked case reports a round of its own.
        const RealReplay& round = MadeReplay(1, 5, false, c.status == 200 ? ranked++ : 0);
        const Account owner = NewAccount(*m_client), other = NewAccount(*m_client);
        m_server->SetTicketSeed(c.seed);
        const Ticket ticket = NewTicket(*m_client, owner, c.ticketStage);
        m_server->SetTicketSeed(kTestTicketSeed);
        const Ticket another = NewTicket(*m_client, owner, 1);
        m_server->AdvanceClock(c.pastExpiry ? ApiSettings{}.ticketLifetimeSeconds * 1000 + c.waitMs
                                            : round.score * 100 + c.waitMs);
        json body = json::parse(
            TicketedReportBody("s", round, c.named == Named::NeverIssued ? std::string(32, 'a') : ticket.id));
        if (c.named == Named::AnotherIssued) body["ticket"] = another.id;
        if (c.named == Named::NoTicketId) body["ticket"] = "a ticket";
        // Nothing but the tickets is stored before the report.
        const std::string before = m_server->store().Dump();
        const Reply reply = Report(c.reportedByOther ? other : owner, body.dump());
        EXPECT_EQ(reply.status, c.status) << reply.body;
        if (c.status != 200) {
            EXPECT_NE(reply.body.value("error", "").find(c.error), std::string::npos) << reply.body;
            EXPECT_EQ(m_server->store().Dump(), before);
        } else {
            EXPECT_EQ(reply.body["best"], round.score);
        }
    }
}

TEST_P(RoundTicketTest, ATicketIsUsedOnceAndOfReportsRacingOnItOneWins) {
    const Account a = NewAccount(*m_client);
    const Ticket ticket = NewTicket(*m_client, a, 0);
    const RealReplay& round = MadeReplay(0, 6);
    PlayFor(round);
    const std::string body = TicketedReportBody("first", round, ticket.id);
    ASSERT_EQ(Report(a, body).status, 200);
    // The same round sent again under a new submission id (a best re-reported at sign-in) is the
    // same use of the ticket; another round on it is not.
    json again = json::parse(body);
    again["submission_id"] = "again";
    EXPECT_EQ(Report(a, again.dump()).status, 200);
    const std::string before = m_server->store().Dump();
    const Reply other = Report(a, TicketedReportBody("other", MadeReplay(0, 6, false, 1), ticket.id));
    EXPECT_EQ(other.status, 422);
    EXPECT_EQ(other.body["error"], "the round ticket was already used by another report");
    EXPECT_EQ(m_server->store().Dump(), before);

    // Distinct rounds of one player racing on one fresh ticket: exactly one is taken.
    constexpr int kRacers = 5;
    const Ticket raced = NewTicket(*m_client, a, 0);
    PlayFor(round);
    std::vector<Reply> replies(kRacers);
    std::vector<std::thread> threads;
    for (int r = 0; r < kRacers; ++r) {
        threads.emplace_back([&, r] {
            Client client(m_server->port());
            replies[static_cast<std::size_t>(r)] = client.Send(
                "POST", ScoresPath(a),
                TicketedReportBody("race-" + std::to_string(r), MadeReplay(0, 6, false, 2 + r), raced.id), a.token);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(TakenOfRacing(replies, "the round ticket was already used by another report"), 1);
}

TEST_P(RoundTicketTest, APlayerHoldsFewUnusedTicketsAndExpiredOnesAreSwept) {
    const Account a = NewAccount(*m_client);
    const std::int64_t kept = ApiSettings{}.maxUnusedTickets;
    std::vector<Ticket> tickets;
    for (std::int64_t n = 0; n < kept + 2; ++n) {
        tickets.push_back(NewTicket(*m_client, a, 3));
        m_server->AdvanceClock(1);
    }
    // The oldest two were revoked; the newest are still there.
    EXPECT_FALSE(m_server->store().FindTicket(tickets[0].id).has_value());
    EXPECT_FALSE(m_server->store().FindTicket(tickets[1].id).has_value());
    EXPECT_TRUE(m_server->store().FindTicket(tickets.back().id).has_value());

    const Reply answer =
        m_client->Send("POST", "/v1/players/" + std::to_string(a.playerId) + "/rounds", R"({"stage": 4})", a.token);
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.body["stage"], 4);
    EXPECT_EQ(answer.body["seed"], kTestTicketSeed);
    EXPECT_EQ(answer.body["expiresAt"].get<std::int64_t>() - answer.body["issuedAt"].get<std::int64_t>(),
              ApiSettings{}.ticketLifetimeSeconds);

    // Once they have expired, the next ticket issued sweeps them away.
    m_server->AdvanceClock(ApiSettings{}.ticketLifetimeSeconds * 1000 + 60'000);
    const Ticket fresh = NewTicket(*m_client, NewAccount(*m_client), 0);
    EXPECT_FALSE(m_server->store().FindTicket(tickets.back().id).has_value());
    EXPECT_TRUE(m_server->store().FindTicket(fresh.id).has_value());

    const Reply unknownStage =
        m_client->Send("POST", "/v1/players/" + std::to_string(a.playerId) + "/rounds", R"({"stage": 9})", a.token);
    EXPECT_EQ(unknownStage.status, 400);
    EXPECT_EQ(unknownStage.body["error"], "unknown stage 9");
    EXPECT_EQ(
        m_client->Send("POST", "/v1/players/" + std::to_string(a.playerId) + "/rounds", R"({"stage": 0})", "").status,
        401);
}

INSTANTIATE_TEST_SUITE_P(Backends, RoundTicketTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace zorblent::server::test
