// The API's cases, run against SQLite and against PostgreSQL (under pg_virtualenv; skipped
// without one): accounts and tokens, boards, idempotent reports, achievements and profiles, and
// every kind of bad input refused with its status and error and nothing stored.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "tests/server/ServerTestSupport.h"

namespace zorblent::server::test {
namespace {

using nlohmann::json;

class ApiTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        m_database = MakeTestDatabase(GetParam(), testing::UnitTest::GetInstance()->current_test_info()->name());
        if (m_database.target.empty()) GTEST_SKIP() << m_database.skipReason;
        m_server = std::make_unique<ServerUnderTest>(m_database.target);
        m_client = std::make_unique<Client>(m_server->port());
    }

    std::string ScoresPath(const Account& account) const {
        return "/v1/players/" + std::to_string(account.playerId) + "/scores";
    }
    std::string AroundPath(int stage, const Account& account, int count) const {
        return "/v1/stages/" + std::to_string(stage) + "/around/" + std::to_string(account.playerId) +
               "?count=" + std::to_string(count);
    }
    Reply Report(const Account& account, const std::string& submissionId, int stage, std::int64_t score) {
        return m_client->Send("POST", ScoresPath(account), ReportBody(submissionId, stage, score), account.token);
    }
    std::vector<std::int64_t> TopIds(int stage, int count) {
        const Reply top = m_client->Get("/v1/stages/" + std::to_string(stage) + "/top?count=" + std::to_string(count));
        EXPECT_EQ(top.status, 200) << top.body;
        std::vector<std::int64_t> ids;
        for (const auto& entry : top.body["entries"]) ids.push_back(entry["player_id"].get<std::int64_t>());
        return ids;
    }

    TestDatabase m_database;
    std::unique_ptr<ServerUnderTest> m_server;
    std::unique_ptr<Client> m_client;
};

TEST_P(ApiTest, TokensAreValidOnlyForTheirPlayerAndUntilTheyExpire) {
    const Account a = NewAccount(*m_client);
    const Account b = NewAccount(*m_client);
    ASSERT_NE(a.playerId, b.playerId);
    EXPECT_EQ(a.secret.size(), 64u);

    EXPECT_EQ(Report(a, "ok", 0, 10).status, 200);
    const Reply foreign = m_client->Send("POST", ScoresPath(a), ReportBody("x", 0, 10), b.token);
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(foreign.body["error"], "the token belongs to another player");

    std::string tampered = a.token;
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    EXPECT_EQ(m_client->Send("POST", ScoresPath(a), ReportBody("y", 0, 10), tampered).body["error"],
              "the token is not valid");

    const json wrongSecret = {{"player_id", a.playerId}, {"secret", b.secret}};
    const Reply refused = m_client->Send("POST", "/v1/sessions", wrongSecret.dump());
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.body["error"], "unknown player or wrong secret");

    m_server->AdvanceClock(24LL * 3600 * 1000);
    const Reply expired = Report(a, "late", 0, 10);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.body["error"], "the token has expired; sign in again");
    // Signing in again gives a fresh token.
    const json signIn = {{"player_id", a.playerId}, {"secret", a.secret}};
    const Reply again = m_client->Send("POST", "/v1/sessions", signIn.dump());
    ASSERT_EQ(again.status, 200);
    Account renewed = a;
    renewed.token = again.body["token"].get<std::string>();
    EXPECT_EQ(Report(renewed, "late", 0, 10).status, 200);
}

TEST_P(ApiTest, BoardKeepsEachBestAndRanksEqualScoresByWhoReachedThemFirst) {
    const Account a = NewAccount(*m_client), b = NewAccount(*m_client), c = NewAccount(*m_client),
                  d = NewAccount(*m_client);
    auto step = [&] { m_server->AdvanceClock(1000); };
    EXPECT_EQ(Report(a, "a1", 2, 500).body["new_best"], true);
    step();
    EXPECT_EQ(Report(b, "b1", 2, 700).status, 200);
    step();
    EXPECT_EQ(Report(c, "c1", 2, 500).status, 200);
    step();
    const Reply lower = Report(a, "a2", 2, 400);
    EXPECT_EQ(lower.body["best"], 500);
    EXPECT_EQ(lower.body["new_best"], false);
    step();
    EXPECT_EQ(Report(d, "d1", 2, 700).status, 200);
    EXPECT_EQ(TopIds(2, 10), (std::vector{b.playerId, d.playerId, a.playerId, c.playerId}));

    step();
    EXPECT_EQ(Report(a, "a3", 2, 700).body["new_best"], true);
    EXPECT_EQ(TopIds(2, 3), (std::vector{b.playerId, d.playerId, a.playerId}));
    EXPECT_TRUE(TopIds(1, 3).empty());

    const Reply around = m_client->Get(AroundPath(2, c, 1), c.token);
    ASSERT_EQ(around.status, 200) << around.body;
    EXPECT_EQ(around.body["player"]["rank"], 4);
    EXPECT_EQ(around.body["player"]["score"], 500);
    ASSERT_EQ(around.body["entries"].size(), 2u);
    EXPECT_EQ(around.body["entries"][0]["player_id"], a.playerId);
    EXPECT_EQ(around.body["entries"][0]["rank"], 3);

    const Reply absent = m_client->Get(AroundPath(3, c, 2), c.token);
    EXPECT_EQ(absent.status, 200);
    EXPECT_TRUE(absent.body["player"].is_null());
    EXPECT_TRUE(absent.body["entries"].empty());
}

TEST_P(ApiTest, RanksAroundEveryPlayerAgreeWithTheWholeBoard) {
    std::vector<Account> players;
    for (int i = 0; i < 30; ++i) {
        players.push_back(NewAccount(*m_client));
        // Few distinct scores, so many players share one and the time decides.
        Report(players.back(), "s", 0, 100 + (i * 7) % 5 * 10);
        if (i % 3 == 0) Report(players.back(), "better", 0, 100 + (i * 11) % 6 * 10);
        m_server->AdvanceClock(i % 2 == 0 ? 0 : 5);
    }
    const Reply top = m_client->Get("/v1/stages/0/top?count=100");
    ASSERT_EQ(top.body["entries"].size(), players.size());
    for (const Account& player : players) {
        const Reply around = m_client->Get(AroundPath(0, player, 2), player.token);
        ASSERT_EQ(around.status, 200);
        const auto rank = around.body["player"]["rank"].get<std::size_t>();
        EXPECT_EQ(top.body["entries"][rank - 1]["player_id"], player.playerId);
        for (const auto& entry : around.body["entries"]) {
            EXPECT_EQ(entry, top.body["entries"][entry["rank"].get<std::size_t>() - 1]);
        }
        EXPECT_EQ(around.body["entries"].size(), std::min(rank, 3ul) + std::min(players.size() - rank, 2ul));
    }
}

TEST_P(ApiTest, AResentReportGetsTheFirstAnswerAndCountsOnce) {
    const Account a = NewAccount(*m_client);
    const Reply first = Report(a, "round-1", 1, 300);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(Report(a, "round-2", 1, 900).body["new_best"], true);
    const Reply resent = Report(a, "round-1", 1, 300);
    EXPECT_EQ(resent.status, 200);
    EXPECT_EQ(resent.body, first.body);
    EXPECT_EQ(m_server->store().ReportCount(1, a.playerId), 2);

    const std::string before = m_server->store().Dump();
    const Reply changed = Report(a, "round-1", 1, 301);
    EXPECT_EQ(changed.status, 409);
    EXPECT_EQ(changed.body["error"], "\"submission_id\" was already used for a different report");
    EXPECT_EQ(m_server->store().Dump(), before);
}

TEST_P(ApiTest, ConcurrentResendsOfTheSameReportsCountEachOnce) {
    const Account a = NewAccount(*m_client);
    constexpr int kThreads = 6, kReports = 15;
    std::vector<std::map<int, json>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Client client(m_server->port());
            for (int r = 0; r < kReports; ++r) {
                const int k = (r + t) % kReports;
                answers[static_cast<std::size_t>(t)][k] =
                    client.Send("POST", ScoresPath(a), ReportBody("r" + std::to_string(k), 4, 50 + k * 13 % 7), a.token)
                        .body;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(answers[static_cast<std::size_t>(t)], answers[0]);
    EXPECT_EQ(m_server->store().ReportCount(4, a.playerId), kReports);
    const Reply top = m_client->Get("/v1/stages/4/top");
    EXPECT_EQ(top.body["entries"][0]["score"], 56);
}

TEST_P(ApiTest, AchievementsUnlockOnceAndProfilesShowNames) {
    const Account a = NewAccount(*m_client), b = NewAccount(*m_client);
    const std::string achievements = "/v1/players/" + std::to_string(a.playerId) + "/achievements";
    const Reply first = m_client->Send("POST", achievements, R"({"stage": 3})", a.token);
    EXPECT_EQ(first.body["new"], true);
    m_server->AdvanceClock(5000);
    const Reply second = m_client->Send("POST", achievements, R"({"stage": 3})", a.token);
    EXPECT_EQ(second.body["new"], false);
    EXPECT_EQ(second.body["unlocked_at"], first.body["unlocked_at"]);
    const Reply list = m_client->Get(achievements, a.token);
    ASSERT_EQ(list.body["achievements"].size(), 1u);
    EXPECT_EQ(list.body["achievements"][0]["stage"], 3);

    const std::string namePath = "/v1/players/" + std::to_string(b.playerId) + "/name";
    EXPECT_EQ(m_client->Send("PUT", namePath, R"({"name": "Zoë ✓"})", b.token).status, 200);
    const Reply profiles =
        m_client->Get("/v1/profiles?ids=" + std::to_string(a.playerId) + "," + std::to_string(b.playerId) + ",999999");
    ASSERT_EQ(profiles.body["profiles"].size(), 2u);
    EXPECT_EQ(profiles.body["profiles"][0]["name"], DefaultName(a.playerId));
    EXPECT_EQ(profiles.body["profiles"][1]["name"], "Zoë ✓");
}

TEST_P(ApiTest, RateLimitsAnswerTooManyRequests) {
    ApiSettings tight = ServerUnderTest::Generous();
    tight.playerRequestsPerSecond = 1;
    tight.playerBurst = 3;
    ServerUnderTest limited(m_database.target, tight);
    Client client(limited.port());
    const Account a = NewAccount(client);
    for (const char* id : {"1", "2", "3"}) {
        EXPECT_EQ(client.Send("POST", ScoresPath(a), ReportBody(id, 0, 5), a.token).status, 200);
    }
    const std::string before = limited.store().Dump();
    const Reply refused = client.Send("POST", ScoresPath(a), ReportBody("4", 0, 5), a.token);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"], "too many requests from this player");
    EXPECT_EQ(limited.store().Dump(), before);
    // A flood of sign-ins naming the player does not keep the player out.
    const json signIn = {{"player_id", a.playerId}, {"secret", a.secret}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client.Send("POST", "/v1/sessions", signIn.dump()).status, 200);
    limited.AdvanceClock(1000);
    EXPECT_EQ(client.Send("POST", ScoresPath(a), ReportBody("4", 0, 5), a.token).status, 200);

    ApiSettings perAddress = ServerUnderTest::Generous();
    perAddress.addressRequestsPerSecond = 1;
    perAddress.addressBurst = 2;
    ServerUnderTest crowded(m_database.target, perAddress);
    Client other(crowded.port());
    EXPECT_EQ(other.Get("/v1/stages/0/top").status, 200);
    EXPECT_EQ(other.Get("/v1/stages/0/top").status, 200);
    const Reply flooded = other.Get("/v1/stages/0/top");
    EXPECT_EQ(flooded.status, 429);
    EXPECT_EQ(flooded.body["error"], "too many requests from this address");
}

struct BadCase {
    const char* what;
    const char* method;
    std::string path;  // {A} and {B} stand for the two players' ids
    std::string body;
    const char* token;  // "A", "B", "" or a literal token
    int status;
    const char* error;  // a part of the error text
};

std::string Replace(std::string text, const std::string& marker, const std::string& value) {
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker))
        text.replace(at, marker.size(), value);
    return text;
}

TEST_P(ApiTest, BadInputIsRefusedWithItsReasonAndStoresNothing) {
    const std::string report = "/v1/players/{A}/scores";
    const std::string name = "/v1/players/{A}/name";
    const std::vector<BadCase> cases = {
        {"body too large", "POST", report, std::string(5000, ' '), "A", 413, "larger than 4096 bytes"},
        {"nested too deep", "POST", report, R"({"a": [[1]]})", "A", 400, "nested deeper than 2"},
        {"nested far too deep", "POST", report, std::string(4000, '['), "A", 400, "nested deeper"},
        {"not JSON", "POST", report, "{submission_id: 1}", "A", 400, "not valid JSON"},
        {"not an object", "POST", report, "[1, 2]", "A", 400, "must be a JSON object"},
        {"score a string", "POST", report, R"({"submission_id":"s","stage":0,"score":"12"})", "A", 400,
         "\"score\" must be a whole number of tenths"},
        {"score with a fraction", "POST", report, R"({"submission_id":"s","stage":0,"score":12.5})", "A", 400,
         "\"score\" must be a whole number of tenths"},
        {"score not finite", "POST", report, R"({"submission_id":"s","stage":0,"score":1e999})", "A", 400,
         "not finite"},
        {"score negative", "POST", report, R"({"submission_id":"s","stage":0,"score":-5})", "A", 400,
         "\"score\" must be at least 1"},
        {"score zero", "POST", report, R"({"submission_id":"s","stage":0,"score":0})", "A", 400,
         "\"score\" must be at least 1"},
        {"score beyond a day", "POST", report, R"({"submission_id":"s","stage":0,"score":864001})", "A", 400,
         "\"score\" is too large (at most 864000)"},
        {"score past 64 bits", "POST", report, R"({"submission_id":"s","stage":0,"score":18446744073709551616})", "A",
         400, "\"score\" must be a whole number"},
        {"unknown stage", "POST", report, R"({"submission_id":"s","stage":5,"score":10})", "A", 400, "unknown stage 5"},
        {"negative stage", "POST", report, R"({"submission_id":"s","stage":-1,"score":10})", "A", 400,
         "unknown stage -1"},
        {"stage as text", "POST", report, R"({"submission_id":"s","stage":"0","score":10})", "A", 400,
         "\"stage\" must be a stage number"},
        {"no submission id", "POST", report, R"({"stage":0,"score":10})", "A", 400, "\"submission_id\" is missing"},
        {"submission id with a space", "POST", report, R"({"submission_id":"a b","stage":0,"score":10})", "A", 400,
         "\"submission_id\" may hold only"},
        {"submission id too long", "POST", report, ReportBody(std::string(65, 'x'), 0, 10), "A", 400,
         "\"submission_id\" must be 1 to 64"},
        {"another player's token", "POST", report, ReportBody("s", 0, 10), "B", 403, "another player"},
        {"no token", "POST", report, ReportBody("s", 0, 10), "", 401, "a token is required"},
        {"garbage token", "POST", report, ReportBody("s", 0, 10), "abc", 401, "malformed"},
        {"name too long", "PUT", name, R"({"name":"abcdefghijklmnopqrstuvwxy"})", "A", 400, "longer than 24"},
        {"name with a bell", "PUT", name, R"({"name":"ding\u0007"})", "A", 400, "control character"},
        {"name with a line feed", "PUT", name, R"({"name":"two\nlines"})", "A", 400, "control character"},
        {"name of spaces", "PUT", name, R"({"name":"   "})", "A", 400, "\"name\" is empty"},
        {"name a number", "PUT", name, R"({"name":7})", "A", 400, "\"name\" must be a string"},
        {"name not UTF-8", "PUT", name, "{\"name\":\"\xff\xfe\"}", "A", 400, "not valid JSON"},
        {"unknown route", "GET", "/v1/nothing", "", "", 404, "unknown route"},
        {"unknown version", "GET", "/v2/stages/0/top", "", "", 404, "unknown route"},
        {"unknown stage in the path", "GET", "/v1/stages/9/top", "", "", 404, "unknown stage 9"},
        {"wrong method", "DELETE", report, "", "A", 405, "method DELETE is not allowed"},
        {"count zero", "GET", "/v1/stages/0/top?count=0", "", "", 400, "\"count\" must be a whole number from 1"},
        {"count too large", "GET", "/v1/stages/0/top?count=101", "", "", 400, "from 1 to 100"},
        {"around without a token", "GET", "/v1/stages/0/around/{A}", "", "", 401, "a token is required"},
        {"around of another player", "GET", "/v1/stages/0/around/{A}", "", "B", 403, "another player"},
        {"profiles of no one", "GET", "/v1/profiles", "", "", 400, "\"ids\" is missing"},
        {"profiles of a word", "GET", "/v1/profiles?ids=1,x", "", "", 400, "not a player id"},
        {"sign-in with a short secret", "POST", "/v1/sessions", R"({"player_id":1,"secret":"ab"})", "", 400,
         "64 hexadecimal digits"},
        {"sign-in of no one", "POST", "/v1/sessions",
         R"({"player_id":424242,"secret":")" + std::string(64, 'a') + "\"}", "", 401, "unknown player or wrong secret"},
        {"sign-in id a string", "POST", "/v1/sessions", R"({"player_id":"1","secret":"ab"})", "", 400,
         "\"player_id\" must be a whole number"},
        {"achievement of an unknown stage", "POST", "/v1/players/{A}/achievements", R"({"stage":7})", "A", 400,
         "unknown stage 7"},
    };
    const Account a = NewAccount(*m_client), b = NewAccount(*m_client);
    const std::string before = m_server->store().Dump();
    for (const BadCase& bad : cases) {
        SCOPED_TRACE(bad.what);
        std::string path =
            Replace(Replace(bad.path, "{A}", std::to_string(a.playerId)), "{B}", std::to_string(b.playerId));
        const std::string token = std::string(bad.token) == "A"   ? a.token
                                  : std::string(bad.token) == "B" ? b.token
                                                                  : bad.token;
        const Reply reply = m_client->Send(bad.method, path, bad.body, token);
        EXPECT_EQ(reply.status, bad.status) << reply.body;
        ASSERT_TRUE(reply.body.is_object() && reply.body["error"].is_string()) << reply.body;
        EXPECT_NE(reply.body["error"].get<std::string>().find(bad.error), std::string::npos) << reply.body;
    }
    EXPECT_EQ(m_server->store().Dump(), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, ApiTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace zorblent::server::test
