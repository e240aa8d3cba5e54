// POST /v1/events and the stats read from what it keeps, against SQLite and PostgreSQL: a batch
// of the game's own events is kept without anything of the player, every malformed or foreign
// batch is refused whole, and the operator's report of a seeded database reads as it should.
#include <gtest/gtest.h>

#include "server/EventStats.h"
#include "server/Limits.h"
#include "tests/server/ServerTestSupport.h"

namespace zorblent::server::test {
namespace {

using nlohmann::json;

// Batch() puts this id in each batch it builds. It has 32 lower-case hexadecimal digits, the form
// the server's error text asks for.
constexpr const char* kInstall = "0123456789abcdef0123456789abcdef";

// A stageStart event with its full set of parameters, so that the refusal cases can add, change or
// drop one and leave the rest acceptable.
json StageStart(const char* stage = "Easy") {
    return {{"name", "stageStart"},
            {"params",
             {{"difficulty", stage},
              {"coins", 5},
              {"coinsTotal", 9},
              {"coinsTotalGameplay", 8},
              {"coinsTotalReward", 1},
              {"colorsOwned", 2}}}};
}

// `events` must be a JSON array. In the callers' braces, {event} becomes a list of one, while
// {{"name", "x"}} becomes an object, because a list made up only of pairs led by a string is read
// as fields.
json Batch(json events) {
    return {{"install", kInstall}, {"language", "French"}, {"events", std::move(events)}};
}

class EventsTest : public ServerOnBackend {};

TEST_P(EventsTest, ABatchOfTheGamesEventsIsKeptWithNothingOfThePlayer) {
    // A bare event without "params" next to a full one, so both shapes pass through the same
    // request.
    const json batch = Batch({{{"name", "tutorialStart"}}, StageStart("Hard")});
    const Reply reply = m_client->Send("POST", "/v1/events", batch.dump());
    // The test must stop here on any other status: `reply` is const, and operator[] on a const
    // json is undefined for a missing key.
    ASSERT_EQ(reply.status, 202) << reply.raw;
    EXPECT_EQ(reply.body["stored"], 2);
    const std::string dump = m_server->store().Dump();
    // The event has no stage, which leaves nothing between the two bars, and its absent "params"
    // are kept as {}.
    EXPECT_NE(dump.find("|tutorialStart||French|{}|"), std::string::npos) << dump;
    // The stage is kept in a column of its own as well as in the parameters. nlohmann::json sorts
    // keys, so the request sends "coins" before "difficulty"; the text expected here has them the
    // other way round, in the server's order.
    EXPECT_NE(dump.find("|stageStart|Hard|French|{\"difficulty\":\"Hard\",\"coins\":5,"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("127.0.0.1"), std::string::npos) << "no address is kept";
}

TEST_P(EventsTest, EveryBadBatchIsRefusedWholeAndNothingKept) {
    // Assigning by key adds a name the event lacks ("playerName") and overwrites one it has
    // ("coins"), so one helper serves both kinds of case.
    auto withParam = [](const char* name, json value) {
        json event = StageStart();
        event["params"][name] = std::move(value);
        return Batch({event});
    };
    auto without = [](const char* name) {
        json event = StageStart();
        event["params"].erase(name);
        return Batch({event});
    };
    // 101 is one over the limit of 100, and each event is acceptable alone, so only the count can
    // be the reason.
    json many = json::array();
    for (int i = 0; i < 101; ++i) many.push_back({{"name", "tutorialStart"}});
    json noInstall = Batch({StageStart()});
    noInstall.erase("install");
    // The same digits as kInstall, so that letter case is the only difference.
    json badInstall = Batch({StageStart()});
    badInstall["install"] = "0123456789ABCDEF0123456789ABCDEF";
    json badLanguage = Batch({StageStart()});
    badLanguage["language"] = "Klingon";
    json extraField = Batch({StageStart()});
    extraField["email"] = "a@b.c";
    // Unlike the extra field above, this one sits inside the event, beside "name" and "params".
    json eventField = Batch({StageStart()});
    eventField["events"][0]["player"] = 7;
    // Bodies are text because some rows are not JSON. The oversized one is all spaces, not JSON
    // either, yet expects "larger than": size has to be judged before parsing. 5000000000 exceeds
    // the 32-bit maximum of 2147483647. "event 1:" counts from zero, so it names the second event.
    const struct {
        const char* what;
        std::string body;
        const char* error;
    } cases[] = {
        {"not JSON", "{events:", "not a JSON object"},
        {"a list, not an object", "[]", "not a JSON object"},
        {"too deep", R"({"install":[[[[[1]]]]]})", "nests deeper"},
        {"too large", std::string(kMaxEventsBodyBytes + 1, ' '), "larger than"},
        {"no install id", noInstall.dump(), "\"install\" is missing"},
        {"an install id in upper case", badInstall.dump(), "32 lower-case hexadecimal"},
        {"an unknown language", badLanguage.dump(), "\"language\""},
        {"a field the batch has not", extraField.dump(), "\"email\" is not a field"},
        {"a field an event has not", eventField.dump(), "\"player\" is not a field"},
        {"no events", Batch(json::array()).dump(), "\"events\" is empty"},
        {"too many events", Batch(many).dump(), "more than 100"},
        {"an event the game never sends", Batch({{{"name", "purchase"}}}).dump(), "not an event of the game"},
        {"a parameter the event has not", withParam("playerName", "Ann").dump(), "no parameter \"playerName\""},
        {"a parameter missing", without("coins").dump(), "lacks \"coins\""},
        {"an int given as text", withParam("coins", "5").dump(), "must be a whole number"},
        {"an int beyond 32 bits", withParam("coins", 5000000000LL).dump(), "must be a whole number"},
        {"an int given as a fraction", withParam("coins", 1.5).dump(), "must be a whole number"},
        {"a stage the game has not", withParam("difficulty", "Easiest").dump(), "names no stage"},
        {"a parameter on a bare event", Batch({{{"name", "tutorialEnd"}, {"params", {{"x", 1}}}}}).dump(),
         "no parameter \"x\""},
        {"a bool given as a number",
         Batch({{{"name", "playingSlowMotion"},
                 {"params",
                  {{"newSlowMotionState", 1},
                   {"time", 1.5},
                   {"difficulty", "Easy"},
                   {"bestTime", 2.0},
                   {"attempts", 3},
                   {"coins", 4},
                   {"coinsTotal", 5},
                   {"colorsOwned", 1}}}}})
             .dump(),
         "must be true or false"},
        // One bad event refuses the good ones before it too.
        {"a good event, then a bad one", Batch({StageStart(), {{"name", "nope"}}}).dump(), "event 1:"},
    };
    const std::string before = m_server->store().Dump();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Reply reply = m_client->Send("POST", "/v1/events", c.body);
        EXPECT_TRUE(reply.status == 400 || reply.status == 413) << reply.status << " " << reply.raw;
        // value() throws on JSON that is not an object, so such a reply is searched as raw text
        // instead.
        const std::string error = reply.body.is_object() ? reply.body.value("error", "") : reply.raw;
        EXPECT_NE(error.find(c.error), std::string::npos) << reply.raw;
    }
    // One comparison covers all the rows: anything kept from any of them would change the dump.
    EXPECT_EQ(m_server->store().Dump(), before);
}

TEST_P(EventsTest, TheStatsOfASeededDatabase) {
    // A day in milliseconds and a day number since 1970. Their product, about 1.8e12, needs the
    // 64-bit type.
    constexpr std::int64_t kDay = 86400000, kFirst = 20820;  // 2027-01-02
    // Parameters stay empty, so the report's figures can come only from names, stages, installs
    // and times.
    auto event = [](const char* name, const char* stage = "") { return StoredEvent{name, stage, "{}"}; };
    ScoreStore& store = m_server->store();
    const std::string a(32, 'a'), b(32, 'b'), c(32, 'c');
    // Two Easy starts by one install: with b's below, Easy shows 3 rounds but 2 players. Only a
    // ends the tutorial that both began, hence 50%.
    store.AddEvents(
        a, "English",
        {event("tutorialStart"), event("tutorialEnd"), event("stageStart", "Easy"), event("stageStart", "Easy"),
         event("unlockedNextStage", "Easy"), event("playingSlowMotion"), event("reviewYes")},
        kFirst * kDay + 1000);
    store.AddEvents(b, "French", {event("tutorialStart"), event("stageStart", "Easy"), event("stageSelectColors")},
                    kFirst * kDay + 2000);
    // Install a returns on the second day: it counts as a player on each day, but once under
    // Languages.
    store.AddEvents(a, "English", {event("stageStart", "Medium"), event("colorBought"), event("reviewLater")},
                    (kFirst + 1) * kDay + 5);
    // Before the window: not counted.
    store.AddEvents(c, "German", {event("stageStart", "Hard")}, (kFirst - 1) * kDay);
    // Install c's round falls on the day before kFirst, so Hard stays at 0 and German is not
    // listed. Stages without events still get a row of zeros.
    EXPECT_EQ(FormatEventStats(store.Events(kFirst), kFirst),
              "Analytics events received since 2027-01-02 (UTC); players are installs.\n"
              "\n"
              "Per day       players   rounds\n"
              "2027-01-02          2        3\n"
              "2027-01-03          1        1\n"
              "\n"
              "Per stage     players   rounds  unlocks\n"
              "Easy                2        3        1\n"
              "Medium              1        1        0\n"
              "Hard                0        0        0\n"
              "Insane              0        0        0\n"
              "Ludicrous           0        0        0\n"
              "\n"
              "Tutorial: 2 players began it, 1 finished it (50%)\n"
              "Slow-motion presses: 1\n"
              "Shop: opened 1, schemes bought 1, switched on or off 0\n"
              "Review prompt: yes 1, later 1, no 0\n"
              "Languages: English 1, French 1\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, EventsTest, testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
}  // namespace zorblent::server::test
