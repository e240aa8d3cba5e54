// The API's cases, run against SQLite and against PostgreSQL (under pg_virtualenv; skipped
// without one): accounts and tokens, boards, idempotent reports, achievements and profiles, and
// every kind of bad input refused with its status and error and nothing stored.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "engine/base/Base64.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/RealRound.h"

namespace zorblent::server::test {
namespace {

using nlohmann::json;

// Fixture behind every case here. The base class supplies the server under test, a client
// connected to it and the database, and the helpers below build paths and send reports through
// that client. Two habits recur: time passes by AdvanceClock, so expiry, tie order and rate limits
// need no real waiting, and a refusal is proved to have stored nothing by comparing the store's
// Dump() from before and after it.
class ApiTest : public ServerOnBackend {
protected:
    std::string ScoresPath(const Account& account) const {
        return "/v1/players/" + std::to_string(account.playerId) + "/scores";
    }
    std::string AroundPath(int stage, const Account& account, int count) const {
        return "/v1/stages/" + std::to_string(stage) + "/around/" + std::to_string(account.playerId) +
               "?count=" + std::to_string(count);
    }
    // Path and token both come from the same account, so this sends only well-matched reports.
    // Cases that need a foreign, altered or missing token build the request with Send instead. The
    // submission id is the caller's choice: repeating one with the same replay is a resend, while
    // repeating it with another replay is a conflict.
    Reply Report(const Account& account, const std::string& submissionId, const RealReplay& replay) {
        return m_client->Send("POST", ScoresPath(account), ReportBody(submissionId, replay), account.token);
    }
    // Returns player ids in board order, best first, so a case can compare a whole ranking in one
    // line. The status is checked with EXPECT because the ASSERT macros return without a value and
    // so cannot be used in a function that returns one.
    std::vector<std::int64_t> TopIds(int stage, int count) {
        const Reply top = m_client->Get("/v1/stages/" + std::to_string(stage) + "/top?count=" + std::to_string(count));
        EXPECT_EQ(top.status, 200) << top.body;
        std::vector<std::int64_t> ids;
        for (const auto& entry : top.body["entries"]) ids.push_back(entry["player_id"].get<std::int64_t>());
        return ids;
    }
};

TEST_P(ApiTest, TokensAreValidOnlyForTheirPlayerAndUntilTheyExpire) {
    const Account a = NewAccount(*m_client);
    const Account b = NewAccount(*m_client);
    ASSERT_NE(a.playerId, b.playerId);
    // The sign-in route refuses any secret that is not 64 hexadecimal digits, so a secret of
    // another length could never be used to sign in.
    EXPECT_EQ(a.secret.size(), 64u);

    const RealReplay& round = MadeReplay(0, 3);
    EXPECT_EQ(Report(a, "ok", round).status, 200);
    // The token is genuine but belongs to b while the path names a, so the answer is 403. The
    // cases below, where the token itself is bad or too old, answer 401.
    const Reply foreign = m_client->Send("POST", ScoresPath(a), ReportBody("x", round), b.token);
    EXPECT_EQ(foreign.status, 403);
    EXPECT_EQ(foreign.body["error"], "the token belongs to another player");

    std::string tampered = a.token;
    // Swapping the last character for '0', or for '1' if it already is '0', is certain to change
    // the token while keeping its length. It is therefore refused as not valid; a token without
    // the right shape, such as "abc" in the bad-input table, is refused as malformed.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    EXPECT_EQ(m_client->Send("POST", ScoresPath(a), ReportBody("y", round), tampered).body["error"],
              "the token is not valid");

    // The secret is a real one, but b's. The refusal has the same words as the one for an unknown
    // player id, so the answer does not tell which of the two was wrong.
    const json wrongSecret = {{"player_id", a.playerId}, {"secret", b.secret}};
    const Reply refused = m_client->Send("POST", "/v1/sessions", wrongSecret.dump());
    EXPECT_EQ(refused.status, 401);
    EXPECT_EQ(refused.body["error"], "unknown player or wrong secret");

    // 24 hours in milliseconds, 86,400,000. A token that is exactly one day old has already
    // expired.
    m_server->AdvanceClock(24LL * 3600 * 1000);
    const Reply expired = Report(a, "late", round);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.body["error"], "the token has expired; sign in again");
    // Signing in again gives a fresh token.
    const json signIn = {{"player_id", a.playerId}, {"secret", a.secret}};
    const Reply again = m_client->Send("POST", "/v1/sessions", signIn.dump());
    ASSERT_EQ(again.status, 200);
    // Only the token differs from the old account. The id "late" can be sent again because the
    // report refused for its expired token was not taken.
    Account renewed = a;
    renewed.token = again.body["token"].get<std::string>();
    EXPECT_EQ(Report(renewed, "late", round).status, 200);
}

TEST_P(ApiTest, BoardKeepsEachBestAndRanksEqualScoresByWhoReachedThemFirst) {
    const Account a = NewAccount(*m_client), b = NewAccount(*m_client), c = NewAccount(*m_client),
                  d = NewAccount(*m_client);
    // Players who tie each report a round of their own, of the same tenths.
    const RealReplay &low = MadeReplay(2, 4), &mid = MadeReplay(2, 6), &high = MadeReplay(2, 8);
    // The order expected below rests on these three scores being strictly apart. If the made
    // rounds ever came out equal, the ranking checks would test something else, so the case stops
    // here.
    ASSERT_LT(low.score, mid.score);
    ASSERT_LT(mid.score, high.score);
    // One second between reports gives each score its own time. Without it, players with equal
    // scores would also have equal times, and the expected order of ties would not follow from who
    // came first.
    auto step = [&] { m_server->AdvanceClock(1000); };
    EXPECT_EQ(Report(a, "a1", mid).body["new_best"], true);
    step();
    EXPECT_EQ(Report(b, "b1", high).status, 200);
    step();
    EXPECT_EQ(Report(c, "c1", MadeReplay(2, 6, false, 1)).status, 200);
    step();
    const Reply lower = Report(a, "a2", low);
    EXPECT_EQ(lower.body["best"], mid.score);
    EXPECT_EQ(lower.body["new_best"], false);
    step();
    EXPECT_EQ(Report(d, "d1", MadeReplay(2, 8, false, 1)).status, 200);
    // b and d share the high score and b reached it first; a and c share the middle one and a
    // reached it first. The lower report "a2" came after c's, yet a stays ahead of c, so a report
    // that is no new best does not renew the time of the old one.
    EXPECT_EQ(TopIds(2, 10), (std::vector{b.playerId, d.playerId, a.playerId, c.playerId}));

    step();
    // a now ties with b and d but takes the time of this latest report, so it ranks third behind
    // both, although it was the first player on the board. That pushes c down to fourth.
    EXPECT_EQ(Report(a, "a3", MadeReplay(2, 8, false, 2)).body["new_best"], true);
    EXPECT_EQ(TopIds(2, 3), (std::vector{b.playerId, d.playerId, a.playerId}));
    EXPECT_TRUE(TopIds(1, 3).empty());

    // The count is the number of neighbours wanted on each side. c is last at rank 4, so there is
    // one entry above, a at rank 3, then c itself and nothing below: two entries in all.
    const Reply around = m_client->Get(AroundPath(2, c, 1), c.token);
    ASSERT_EQ(around.status, 200) << around.body;
    EXPECT_EQ(around.body["player"]["rank"], 4);
    EXPECT_EQ(around.body["player"]["score"], mid.score);
    ASSERT_EQ(around.body["entries"].size(), 2u);
    EXPECT_EQ(around.body["entries"][0]["player_id"], a.playerId);
    EXPECT_EQ(around.body["entries"][0]["rank"], 3);

    // Having no score on a stage is not an error: the answer is 200 with a null player and no
    // entries. A client has to check for null before it reads a rank.
    const Reply absent = m_client->Get(AroundPath(3, c, 2), c.token);
    EXPECT_EQ(absent.status, 200);
    EXPECT_TRUE(absent.body["player"].is_null());
    EXPECT_TRUE(absent.body["entries"].empty());
}

TEST_P(ApiTest, RanksAroundEveryPlayerAgreeWithTheWholeBoard) {
    std::vector<Account> players;
    // Few distinct scores, so many players share one and the time decides; each its own round.
    std::map<int, int> variants;
    // The counter hands out variant 0, 1, 2 and so on for each length, so no two reports here
    // carry the same round. A shared round would be refused for the second player as already
    // reported by another.
    auto round = [&](int missAfter) -> const RealReplay& {
        return MadeReplay(0, missAfter, false, variants[missAfter]++);
    };
    // The first report uses lengths 5 to 9. Each third player reports once more, and despite its
    // id that round may be longer, equal or shorter: player 3 goes from 6 to 8, player 9 from 8 to
    // 8 and player 6 from 7 to 5. The board must keep the best in all three cases.
    for (int i = 0; i < 30; ++i) {
        players.push_back(NewAccount(*m_client));
        EXPECT_EQ(Report(players.back(), "s", round(5 + (i * 7) % 5)).status, 200);
        if (i % 3 == 0) {
            EXPECT_EQ(Report(players.back(), "better", round(5 + (i * 11) % 6)).status, 200);
        }
        // The clock stands still after even players and moves 5 ms after odd ones, so neighbours
        // can meet on both score and time. Players 14 and 15 both end on a round of length 8 with
        // no advance between them, which also puts the order of such full ties to the test: both
        // routes must agree on it.
        m_server->AdvanceClock(i % 2 == 0 ? 0 : 5);
    }
    // 100 is the largest count the route accepts and is more than the 30 players, so this one
    // answer is the whole board and can serve as the reference for every player's surroundings.
    const Reply top = m_client->Get("/v1/stages/0/top?count=100");
    ASSERT_EQ(top.body["entries"].size(), players.size());
    for (const Account& player : players) {
        const Reply around = m_client->Get(AroundPath(0, player, 2), player.token);
        ASSERT_EQ(around.status, 200);
        const auto rank = around.body["player"]["rank"].get<std::size_t>();
        // Ranks start at 1 and the entries at index 0, hence the minus one. The loop below
        // compares whole entries, so rank, score and name must match as well as the player.
        EXPECT_EQ(top.body["entries"][rank - 1]["player_id"], player.playerId);
        for (const auto& entry : around.body["entries"]) {
            EXPECT_EQ(entry, top.body["entries"][entry["rank"].get<std::size_t>() - 1]);
        }
        // The first term is the player and up to two above, the second up to two below. With 30
        // players, rank 1 gives 1 + 2 = 3 entries, rank 15 gives 3 + 2 = 5 and rank 30 gives 3 + 0
        // = 3. The ul suffix is there because std::min needs both arguments of one type.
        EXPECT_EQ(around.body["entries"].size(), std::min(rank, 3ul) + std::min(players.size() - rank, 2ul));
    }
}

TEST_P(ApiTest, AResentReportGetsTheFirstAnswerAndCountsOnce) {
    const Account a = NewAccount(*m_client);
    const RealReplay &shorter = MadeReplay(1, 3), &longer = MadeReplay(1, 9);
    const Reply first = Report(a, "round-1", shorter);
    ASSERT_EQ(first.status, 200);
    EXPECT_EQ(Report(a, "round-2", longer).body["new_best"], true);
    // By now the longer round is the best, so an answer worked out afresh would differ from the
    // first. The equal body shows that the stored answer is given back, and the count of two that
    // the resend added no report.
    const Reply resent = Report(a, "round-1", shorter);
    EXPECT_EQ(resent.status, 200);
    EXPECT_EQ(resent.body, first.body);
    EXPECT_EQ(m_server->store().ReportCount(1, a.playerId), 2);

    // Another round under the same id, or the same time with another replay: a different report.
    RoundReplay edited = Decoded(shorter.file);
    // One changed tick makes the encoded replay differ while the claimed stage and time stay the
    // same. This checks that a resend is recognised by the replay too, and not just by its id and
    // score.
    FrameNumber(edited, 5)->input.tickCount += 1;
    const std::vector<std::uint8_t> other = EncodeRoundReplay(edited);
    const std::string before = m_server->store().Dump();
    for (const std::string& body :
         {ReportBody("round-1", longer), ReportBody("round-1", 1, shorter.score, EncodeBase64(other))}) {
        const Reply changed = m_client->Send("POST", ScoresPath(a), body, a.token);
        EXPECT_EQ(changed.status, 409);
        EXPECT_EQ(changed.body["error"], "\"submission_id\" was already used for a different report");
    }
    EXPECT_EQ(m_server->store().Dump(), before);
}

TEST_P(ApiTest, ConcurrentResendsOfTheSameReportsCountEachOnce) {
    const Account a = NewAccount(*m_client);
    constexpr int kThreads = 6, kReports = 15;
    // Seven rounds serve fifteen ids, as id k carries round k % 7. So r0, r7 and r14 are the same
    // round under three ids, which one player may do, and each still counts as its own report.
    std::vector<RealReplay> rounds;
    std::int64_t best = 0;
    for (int n = 0; n < 7; ++n) {
        rounds.push_back(MadeReplay(4, 3 + n));
        best = std::max(best, rounds.back().score);
    }
    // Sized before the threads start, so no thread makes the vector grow. Each one writes only to
    // the map at its own index, which is why no lock is needed.
    std::vector<std::map<int, json>> answers(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Client client(m_server->port());
            for (int r = 0; r < kReports; ++r) {
                // Each thread sends all fifteen ids but starts one further along: thread 0 runs r0
                // to r14, thread 5 runs r5 to r14 and then r0 to r4. The same id is thus in flight
                // from several threads at once, and first-time reports mix with resends.
                const int k = (r + t) % kReports;
                answers[static_cast<std::size_t>(t)][k] =
                    client
                        .Send("POST", ScoresPath(a),
                              ReportBody("r" + std::to_string(k), rounds[static_cast<std::size_t>(k % 7)]), a.token)
                        .body;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Which request comes first is a matter of chance, so no fixed answer can be expected. What
    // must hold is that all threads got the same answer for the same id, whichever of them was the
    // first to be stored.
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(answers[static_cast<std::size_t>(t)], answers[0]);
    // 15 reports out of the 90 requests sent.
    EXPECT_EQ(m_server->store().ReportCount(4, a.playerId), kReports);
    const Reply top = m_client->Get("/v1/stages/4/top");
    EXPECT_EQ(top.body["entries"][0]["score"], best);
}

TEST_P(ApiTest, AchievementsUnlockOnceAndProfilesShowNames) {
    const Account a = NewAccount(*m_client), b = NewAccount(*m_client);
    const std::string achievements = "/v1/players/" + std::to_string(a.playerId) + "/achievements";
    const Reply first = m_client->Send("POST", achievements, R"({"stage": 3})", a.token);
    EXPECT_EQ(first.body["new"], true);
    // Five seconds pass so that the two unlock times could differ. Equal times then show that the
    // second request kept the first one's time.
    m_server->AdvanceClock(5000);
    const Reply second = m_client->Send("POST", achievements, R"({"stage": 3})", a.token);
    EXPECT_EQ(second.body["new"], false);
    EXPECT_EQ(second.body["unlocked_at"], first.body["unlocked_at"]);
    const Reply list = m_client->Get(achievements, a.token);
    ASSERT_EQ(list.body["achievements"].size(), 1u);
    EXPECT_EQ(list.body["achievements"][0]["stage"], 3);

    const std::string namePath = "/v1/players/" + std::to_string(b.playerId) + "/name";
    EXPECT_EQ(m_client->Send("PUT", namePath, R"({"name": "Zoë ✓"})", b.token).status, 200);
    // The id 999999 belongs to no player and is simply left out, so the answer holds two profiles
    // and no error. Player a never set a name and is shown under the default one.
    const Reply profiles =
        m_client->Get("/v1/profiles?ids=" + std::to_string(a.playerId) + "," + std::to_string(b.playerId) + ",999999");
    ASSERT_EQ(profiles.body["profiles"].size(), 2u);
    EXPECT_EQ(profiles.body["profiles"][0]["name"], DefaultName(a.playerId));
    EXPECT_EQ(profiles.body["profiles"][1]["name"], "Zoë ✓");
}

// An address registers a few players an hour, and a player keeps a few live sessions: a flood of
// either is turned away or revokes the oldest, and nothing piles up.
TEST_P(ApiTest, RegistrationsAndSessionsAreCapped) {
    // A second server on the same database, with tight caps of its own. The fixture's server keeps
    // its generous limits, so the other cases can register as many players as they like.
    ServerUnderTest limited(m_database.target, [] {
        ApiSettings capped = ServerUnderTest::Generous();
        capped.registrationsPerHour = 3;
        capped.maxLiveSessions = 2;
        return capped;
    }());
    Client client(limited.port());
    const Account a = NewAccount(client);
    // The account just made used one of the three registrations and these two use the rest, so the
    // next one is refused.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(client.Send("POST", "/v1/devices", "").status, 201);
    const std::string before = limited.store().Dump();
    const Reply refused = client.Send("POST", "/v1/devices", "");
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"], "too many new players from this address in the last hour");
    EXPECT_EQ(limited.store().Dump(), before);
    limited.AdvanceClock(1200 * 1000);  // a third of an hour gives one more
    EXPECT_EQ(client.Send("POST", "/v1/devices", "").status, 201);

    // a.token is the first of three sessions: the third sign-in revokes it, the newer two work.
    const json signIn = {{"player_id", a.playerId}, {"secret", a.secret}};
    std::vector<std::string> tokens;
    for (int i = 0; i < 2; ++i) tokens.push_back(client.Send("POST", "/v1/sessions", signIn.dump()).body["token"]);
    const RealReplay& round = MadeReplay(0, 3);
    EXPECT_EQ(client.Send("POST", ScoresPath(a), ReportBody("old", round), a.token).status, 401);
    // Both tokens send the same id and the same round, so the second request is a resend and gets
    // the first one's answer. The point here is only that both tokens are still accepted.
    for (const std::string& token : tokens) {
        EXPECT_EQ(client.Send("POST", ScoresPath(a), ReportBody("new", round), token).status, 200);
    }
}

TEST_P(ApiTest, RateLimitsAnswerTooManyRequests) {
    ApiSettings tight = ServerUnderTest::Generous();
    tight.playerRequestsPerSecond = 1;
    tight.playerBurst = 3;
    ServerUnderTest limited(m_database.target, tight);
    Client client(limited.port());
    const Account a = NewAccount(client);
    const RealReplay& round = MadeReplay(0, 3);
    // Making the account takes nothing from the player's burst: all three reports pass, and only
    // the fourth is refused.
    for (const char* id : {"1", "2", "3"}) {
        EXPECT_EQ(client.Send("POST", ScoresPath(a), ReportBody(id, round), a.token).status, 200);
    }
    const std::string before = limited.store().Dump();
    const Reply refused = client.Send("POST", ScoresPath(a), ReportBody("4", round), a.token);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"], "too many requests from this player");
    EXPECT_EQ(limited.store().Dump(), before);
    // A flood of sign-ins naming the player does not keep the player out.
    const json signIn = {{"player_id", a.playerId}, {"secret", a.secret}};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client.Send("POST", "/v1/sessions", signIn.dump()).status, 200);
    // At one request per second, one second gives back exactly one. The id "4" is still free, as
    // the refusal stored nothing.
    limited.AdvanceClock(1000);
    EXPECT_EQ(client.Send("POST", ScoresPath(a), ReportBody("4", round), a.token).status, 200);

    // The limit by address gets a server of its own, so that the player limit above cannot be what
    // refuses. Reading a board needs no account, so these three requests are the only ones that
    // draw on the burst of two.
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

// A report of an edited real replay: the edit a cheat or a damage would make, and the part of
// the checker's reason the refusal must give.
struct ReplayRefusal {
    const char* what;
    std::function<void(RoundReplay&)> edit;  // of the replay's content, if any
    std::function<void(std::vector<std::uint8_t>& file, int& stage, std::int64_t& score)> claim;  // then of the report
    const char* reason;
    bool slowMotion = false;  // edits the round played with slow motion
};

// For rows that change only the replay. The test calls `claim` without checking it, and an empty
// std::function would throw, whereas `edit` may be null and is skipped.
void Unchanged(std::vector<std::uint8_t>&, int&, std::int64_t&) {}

// Each row alters a real round in one respect, so its reason can be traced to that change.
// Different edits may end in the same reason: with a frame taken out the round plays differently,
// and with the end cut it stops early, so neither ends in a miss any more.
const ReplayRefusal kReplayRefusals[] = {
    {"a time the replay does not reach", nullptr, [](auto&, int&, std::int64_t& score) { score += 1; },
     "the replay reaches"},
    {"a shorter time than reached", nullptr, [](auto&, int&, std::int64_t& score) { score -= 1; },
     "the replay reaches"},
    {"another stage's report", nullptr, [](auto&, int& stage, std::int64_t&) { stage = 1; }, "a replay of stage"},
    {"a replay of another stage", [](RoundReplay& rp) { rp.start.stage = 1; }, Unchanged, "a replay of stage"},
    {"a delta no frame has", [](RoundReplay& rp) { FrameNumber(rp, 40)->input.unscaledDeltaTime = 0.5f; }, Unchanged,
     "which no frame has"},
    {"a frame between two steps of the clock",
     [](RoundReplay& rp) { FrameNumber(rp, 40)->input.unscaledDeltaTime = 1.0f / 60.0f; }, Unchanged,
     "off the hosts' frame clock"},
    {"a frame of 1e-45 s", [](RoundReplay& rp) { FrameNumber(rp, 40)->input.unscaledDeltaTime = 1e-45f; }, Unchanged,
     "shorter than the hosts' frame clock ever hands"},
    {"frames of 10 us",
     [](RoundReplay& rp) {
         // Here all steps are shortened, not just one. 10 us is well below 1/16384 s, about 61 us,
         // the shortest frame used in the row that follows.
         for (ReplayStep& step : rp.steps) step.input.unscaledDeltaTime = 1e-5f;
     },
     Unchanged, "shorter than the hosts' frame clock ever hands"},
    // Many times the frames the claimed round could hold, each as short as the clock allows: refused
    // for their count before one is played, whatever the file's small size.
    {"a flood of frames beyond the claim",
     [](RoundReplay& rp) {
         // A copy of a real step, so the other fields keep plausible values, and a copy by value,
         // as inserting into the vector would leave a reference dangling. The 65,536 added frames
         // of 1/16384 s make only 4 seconds of play together, so it is their number that gives
         // them away and not their length.
         ReplayStep shortest = *FrameNumber(rp, 40);
         shortest.answerCount = 0;
         shortest.input.unscaledDeltaTime = 1.0f / 16384.0f;
         rp.steps.insert(FrameNumber(rp, 40), std::size_t{1} << 16, shortest);
     },
     Unchanged, "steps, more than a round of"},
    {"a delta shrunk to nothing", [](RoundReplay& rp) { FrameNumber(rp, 40)->input.unscaledDeltaTime = 0.0f; },
     Unchanged, "which no frame has"},
    {"frames longer than the time that passed",
     [](RoundReplay& rp) {
         // Each time stamp moves to half its distance from the start while the frame lengths stay
         // as they were. A frame stamped 10 s after the start is now stamped 5 s after it, though
         // the frames up to it still add up to about 10 s.
         const double start = FrameNumber(rp, 0)->input.realTimeSinceStartup;
         for (ReplayStep& step : rp.steps)
             step.input.realTimeSinceStartup = start + (step.input.realTimeSinceStartup - start) / 2;
     },
     Unchanged, "that passed on the player's real-time clock"},
    {"slow motion with coins it did not hold",
     [](RoundReplay& rp) { std::erase_if(rp.prefs, [](const ReplayPref& p) { return p.key == "Coins"; }); }, Unchanged,
     "slow motion was refused at step", true},
    {"a frame removed", [](RoundReplay& rp) { rp.steps.erase(FrameNumber(rp, 100)); }, Unchanged,
     "does not end in a miss"},
    {"the end cut", [](RoundReplay& rp) { rp.steps.resize(rp.steps.size() - 30); }, Unchanged,
     "does not end in a miss"},
    {"another rules version", [](RoundReplay& rp) { rp.start.rulesVersion += 1; }, Unchanged, "rules version"},
    {"another format version", nullptr, [](auto& file, int&, std::int64_t&) { file[4] = 1; }, "format version 1"},
    {"damaged", nullptr, [](auto& file, int&, std::int64_t&) { file[file.size() / 2] ^= 0x40; }, "damaged"},
    {"not a replay at all", nullptr,
     [](auto& file, int&, std::int64_t&) {
         file = {'n', 'o', 'p', 'e'};
     },
     "not a round replay"},
    // A small file that says it unpacks to more than any round the server plays is not unpacked.
    {"a body larger than any round", nullptr, [](auto& file, int&, std::int64_t&) { file[12] = 0x50; }, "unpacks to 5"},
};

TEST_P(ApiTest, OnlyARoundTheServerPlayedToItsTimeIsRankedAndItsReplayServed) {
    const Account a = NewAccount(*m_client), b = NewAccount(*m_client);
    const RealReplay& plain = MadeReplay(0, 6);
    const RealReplay& slow = MadeReplay(0, 6, true);
    const std::string before = m_server->store().Dump();
    for (const ReplayRefusal& refusal : kReplayRefusals) {
        SCOPED_TRACE(refusal.what);
        const RealReplay& real = refusal.slowMotion ? slow : plain;
        std::vector<std::uint8_t> file = real.file;
        if (refusal.edit) {
            RoundReplay replay = Decoded(file);
            refusal.edit(replay);
            file = EncodeRoundReplay(replay);
        }
        // Copies, because `claim` takes both by reference and the made replay is shared by all
        // rows.
        int stage = real.stage;
        std::int64_t score = real.score;
        refusal.claim(file, stage, score);
        // All rows use the same two submission ids. This works only because a refused report does
        // not use up its id; otherwise later rows would get 409 for a different report under a
        // used id.
        const Reply refused =
            m_client->Send("POST", ScoresPath(a), ReportBody("edited", stage, score, EncodeBase64(file)), a.token);
        EXPECT_EQ(refused.status, 422) << refused.body;
        EXPECT_NE(refused.body.value("error", "").find(refusal.reason), std::string::npos) << refused.body;
        // Sent again under a new submission id, the same file and claim get the same answer, and
        // no check: the verdict is kept.
        const std::uint64_t checks = m_server->replays().Tally().refused;
        const Reply again = m_client->Send("POST", ScoresPath(a),
                                           ReportBody("edited-again", stage, score, EncodeBase64(file)), a.token);
        EXPECT_EQ(again.status, 422) << again.body;
        EXPECT_EQ(again.body, refused.body);
        EXPECT_EQ(m_server->replays().Tally().refused, checks);
    }
    // Not even the submission id was kept: the same id is free for the real round.
    EXPECT_EQ(m_server->store().Dump(), before);

    const std::string replays = "/v1/stages/0/replays/" + std::to_string(a.playerId);
    // Fetching a replay takes no token. The player exists and has sent many reports by now, but as
    // none was ranked there is nothing to serve.
    const Reply none = m_client->Get(replays);
    EXPECT_EQ(none.status, 404);
    EXPECT_NE(none.body.value("error", "").find("no ranked replay"), std::string::npos) << none.body;

    const RealReplay& shorter = MadeReplay(0, 3);
    // "worse" below has to be a lower time than the one already ranked, or the check that the
    // best's replay is kept would prove nothing.
    ASSERT_LT(shorter.score, slow.score);
    EXPECT_EQ(Report(a, "edited", slow).status, 200);
    EXPECT_EQ(Report(a, "worse", shorter).body["new_best"], false);
    Reply served = m_client->Get(replays);
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.contentType, "application/octet-stream");
    EXPECT_EQ(served.raw, std::string(slow.file.begin(), slow.file.end())) << "the best's replay, not the later one";
    // An equal time does not take the place of the replay that reached it first; a better one does.
    RoundReplay again = Decoded(slow.file);
    // Changes the bytes of the file without changing the play or its time. Moving the first stamp
    // back leaves slightly more real time for the frames, so the check that frames fit into the
    // time that passed still holds.
    FrameNumber(again, 0)->input.realTimeSinceStartup -= 0.001;
    const Reply equal = m_client->Send(
        "POST", ScoresPath(a), ReportBody("equal", 0, slow.score, EncodeBase64(EncodeRoundReplay(again))), a.token);
    EXPECT_EQ(equal.status, 200) << equal.body;
    EXPECT_EQ(equal.body["new_best"], false);
    EXPECT_EQ(m_client->Get(replays).raw, std::string(slow.file.begin(), slow.file.end()));
    const RealReplay& longer = MadeReplay(0, 9);
    ASSERT_GT(longer.score, slow.score);
    EXPECT_EQ(Report(a, "better", longer).body["new_best"], true);
    EXPECT_EQ(m_client->Get(replays).raw, std::string(longer.file.begin(), longer.file.end()));

    // Three ways to find nothing: a player without a ranked round, a stage this player has not
    // played, and a stage that does not exist, which gets an error of its own.
    EXPECT_EQ(m_client->Get("/v1/stages/0/replays/" + std::to_string(b.playerId)).status, 404);
    EXPECT_EQ(m_client->Get("/v1/stages/1/replays/" + std::to_string(a.playerId)).status, 404);
    EXPECT_EQ(m_client->Get("/v1/stages/7/replays/" + std::to_string(a.playerId)).body["error"], "unknown stage 7");
}

TEST_P(ApiTest, ARoundIsRankedForThePlayerWhoReportedItFirstOnly) {
    const Account owner = NewAccount(*m_client), thief = NewAccount(*m_client);
    const RealReplay &best = MadeReplay(3, 8), &worse = MadeReplay(3, 4);
    ASSERT_EQ(Report(owner, "best", best).status, 200);
    // Not ranked, as it is worse than the owner's best, but the round is on file all the same.
    ASSERT_EQ(Report(owner, "worse", worse).body["new_best"], false);
    // The owner may report a round again (a re-report at sign-in has a new submission id).
    EXPECT_EQ(Report(owner, "again", best).status, 200);

    // The ranked replay served for watching, and the unranked one, reported by someone else.
    const Reply served = m_client->Get("/v1/stages/3/replays/" + std::to_string(owner.playerId));
    ASSERT_EQ(served.status, 200);
    // Taken after the owner's three reports, so the comparison below covers the thief's attempts
    // alone.
    const std::string before = m_server->store().Dump();
    // Decodes the owner's best afresh on each call, so the edits do not pile up and each body
    // differs from the original in one respect. The claim stays stage 3 with the true score, which
    // leaves the owner's earlier report as the only ground for refusal.
    auto edited = [&](const std::function<void(RoundReplay&)>& edit) {
        RoundReplay copy = Decoded(best.file);
        edit(copy);
        return ReportBody("stolen", 3, best.score, EncodeBase64(EncodeRoundReplay(copy)));
    };
    // Copies edited where the round does not depend on it: still the same round.
    const std::vector<std::pair<const char*, std::string>> stolen = {
        {"the served replay",
         ReportBody("stolen", 3, best.score,
                    EncodeBase64(std::vector<std::uint8_t>(served.raw.begin(), served.raw.end())))},
        {"an unranked round", ReportBody("stolen", worse)},
        {"its real-time stamps moved", edited([](RoundReplay& rp) {
             for (ReplayStep& step : rp.steps) step.input.realTimeSinceStartup += 100.0;
         })},
        {"its start's frame clock moved", edited([](RoundReplay& rp) { rp.start.frameClock += 7.0; })},
        {"its music cued elsewhere", edited([](RoundReplay& rp) { rp.start.musicStartSeek += 1.0f; })},
        {"other coins saved", edited([](RoundReplay& rp) {
             // The old entry is removed first so that the key appears once, with 12 coins. This
             // round was not played with slow motion, so the saved coins have no bearing on how it
             // plays.
             std::erase_if(rp.prefs, [](const ReplayPref& p) { return p.key == "Coins"; });
             rp.prefs.push_back({"Coins", false, 12, 0.0f});
         })},
    };
    for (const auto& [what, body] : stolen) {
        SCOPED_TRACE(what);
        const Reply refused = m_client->Send("POST", ScoresPath(thief), body, thief.token);
        EXPECT_EQ(refused.status, 422) << refused.body;
        EXPECT_EQ(refused.body["error"], "this round was already reported by another player");
    }
    EXPECT_EQ(m_server->store().Dump(), before);
    EXPECT_EQ(TopIds(3, 10), std::vector{owner.playerId});

    // Two players racing with one round that neither has reported: exactly one of them gets it.
    const RealReplay& raced = MadeReplay(3, 6);
    constexpr int kRacers = 6;
    std::vector<Account> racers;
    // The accounts are made before any thread starts, so the threads compete over nothing but the
    // report.
    for (int r = 0; r < kRacers; ++r) racers.push_back(NewAccount(*m_client));
    std::vector<Reply> replies(kRacers);
    std::vector<std::thread> threads;
    for (int r = 0; r < kRacers; ++r) {
        threads.emplace_back([&, r] {
            Client client(m_server->port());
            // The slot for this racer. The vector already has its full size and each thread writes
            // only its own element, so the replies need no lock.
            const auto at = static_cast<std::size_t>(r);
            replies[at] = client.Send("POST", ScoresPath(racers[at]), ReportBody("race", raced), racers[at].token);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(TakenOfRacing(replies, "this round was already reported by another player"), 1);
    // The owner and the one winner, whichever racer that was.
    EXPECT_EQ(TopIds(3, 10).size(), 2u);
}

// One refused request. Players and tokens are written as placeholders because the table is built
// before the accounts exist; the test fills them in for each row.
struct BadCase {
    const char* what;
    const char* method;
    std::string path;  // {A} and {B} stand for the two players' ids
    std::string body;
    const char* token;  // "A", "B", "" or a literal token
    int status;
    const char* error;  // a part of the error text
};

// Replaces all occurrences. The search starts again from the beginning each time, so the value
// must not contain the marker or the loop would not end. Player ids are digits and the markers
// have braces, so that holds here.
std::string Replace(std::string text, const std::string& marker, const std::string& value) {
    for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker))
        text.replace(at, marker.size(), value);
    return text;
}

TEST_P(ApiTest, BadInputIsRefusedWithItsReasonAndStoresNothing) {
    const std::string report = "/v1/players/{A}/scores";
    const std::string name = "/v1/players/{A}/name";
    // A complete, valid report, used by the rows about tokens so that the token is the only thing
    // wrong with them.
    const std::string good = ReportBody("s", MadeReplay(0, 3));
    // Valid base64 to spoil. One row swaps the ninth character for '*' and keeps the length,
    // another puts a line break after 76 characters. The text must be at least 76 characters long,
    // as substr throws beyond the end.
    const std::string replay = MadeReplay(0, 3).base64;
    // Many rows about the id, stage or score leave out the replay, yet expect the error for their
    // own field: those fields are checked before the replay. Several values sit just past a limit:
    // (1 << 20) + 1 bytes against 1048576, a score of 36001 tenths against 36000 (one hour), an id
    // of 65 characters against 64, a name of 25 letters against 24, and brackets three deep
    // against 2. 18446744073709551616 is 2^64, one more than an unsigned 64-bit number holds.
    const std::vector<BadCase> cases = {
        {"body too large", "PUT", name, std::string(5000, ' '), "A", 413, "larger than 4096 bytes"},
        {"report too large", "POST", report, std::string(2 << 20, ' '), "A", 413, "larger than 1048576 bytes"},
        {"report just too large", "POST", report, std::string((1 << 20) + 1, ' '), "A", 413, "larger than 1048576"},
        {"no replay", "POST", report, R"({"submission_id":"s","stage":0,"score":10})", "A", 400,
         "\"replay\" is missing"},
        {"replay a number", "POST", report, R"({"submission_id":"s","stage":0,"score":10,"replay":7})", "A", 400,
         "\"replay\" must be a string"},
        {"replay empty", "POST", report, ReportBody("s", 0, 10, ""), "A", 400, "\"replay\" is empty"},
        {"replay not base64", "POST", report, ReportBody("s", 0, 10, replay.substr(0, 8) + "*" + replay.substr(9)), "A",
         400, "\"replay\" is not base64"},
        {"replay with a line break", "POST", report,
         ReportBody("s", 0, 10, replay.substr(0, 76) + "\n" + replay.substr(76)), "A", 400, "\"replay\" is not base64"},
        {"replay without its padding", "POST", report,
         ReportBody("s", 0, 10,
                    "QUJD"
                    "QQ"),
         "A", 400, "\"replay\" is not base64"},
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
        {"score beyond the longest round", "POST", report, R"({"submission_id":"s","stage":0,"score":36001})", "A", 400,
         "\"score\" is too large (at most 36000)"},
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
        {"submission id too long", "POST", report, ReportBody(std::string(65, 'x'), 0, 10, replay), "A", 400,
         "\"submission_id\" must be 1 to 64"},
        {"another player's token", "POST", report, good, "B", 403, "another player"},
        {"no token", "POST", report, good, "", 401, "a token is required"},
        {"garbage token", "POST", report, good, "abc", 401, "malformed"},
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
    // Taken after both accounts are made, so only the refused requests lie between this and the
    // comparison at the end. That one comparison covers all rows.
    const std::string before = m_server->store().Dump();
    for (const BadCase& bad : cases) {
        SCOPED_TRACE(bad.what);
        std::string path =
            Replace(Replace(bad.path, "{A}", std::to_string(a.playerId)), "{B}", std::to_string(b.playerId));
        // The conversion to std::string makes == compare the text; between two char pointers it
        // would compare addresses. Anything but "A" and "B" is sent as it stands, including the
        // empty token.
        const std::string token = std::string(bad.token) == "A"   ? a.token
                                  : std::string(bad.token) == "B" ? b.token
                                                                  : bad.token;
        const Reply reply = m_client->Send(bad.method, path, bad.body, token);
        EXPECT_EQ(reply.status, bad.status) << reply.body;
        // Each refusal has to be a JSON object with its reason as text, even for an unknown route
        // or a body that could not be parsed. ASSERT ends the case here, since the next line could
        // not read the reason otherwise.
        ASSERT_TRUE(reply.body.is_object() && reply.body["error"].is_string()) << reply.body;
        EXPECT_NE(reply.body["error"].get<std::string>().find(bad.error), std::string::npos) << reply.body;
    }
    EXPECT_EQ(m_server->store().Dump(), before);
}

// Runs each TEST_P above once per backend, with BackendName giving the readable part of the test's
// name. Another backend would have to be added to these values to be covered.
INSTANTIATE_TEST_SUITE_P(Backends, ApiTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace zorblent::server::test
