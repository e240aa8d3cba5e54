// The game's analytics on their way to the score server: batched between frames, sent apart from
// the player's account, resent until the server keeps them, and never sent while turned off.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/services/online/OnlineGameServices.h"
#include "session/ServerAnalytics.h"
#include "tests/online/ScriptedTransport.h"
#include "tests/support/MemoryByteStore.h"

namespace zorblent {
namespace {

using Json = nlohmann::json;

// The host's own analytics, reduced to the names it was given, so a test can tell whether an event
// went there or to the server.
class CountingAnalytics : public Analytics {
public:
    void CustomEvent(std::string_view name, std::span<const AnalyticsParam>) override { names.emplace_back(name); }
    std::vector<std::string> names;
};

class ServerAnalyticsTest : public ::testing::Test {
protected:
    // The client is built on members declared above it, and `analytics` on `local` and `prefs`;
    // UseServer waits for the body, when all of them exist.
    ServerAnalyticsTest() : client(net, store, answers, settings, OnlineOptions{}) {
        analytics.UseServer(&client, &store);
        prefs.SetInt("Language", 14);  // French
    }
    // Time is a plain number here, so waits cost nothing. The client goes first: it takes in the
    // reply a test has given before the analytics decide what to send.
    void Pump(double seconds) {
        now += seconds;
        client.Pump(now);
        analytics.Pump(now);
    }
    void Send(int events) {
        // One parameter of each kind: text, whole number, float and bool. 1.5 is exact as a float,
        // so it equals the double in the JSON compared later.
        const AnalyticsParam params[] = {
            {"difficulty", std::string_view("Easy")}, {"coins", 5}, {"time", 1.5f}, {"newSlowMotionState", true}};
        for (int i = 0; i < events; ++i) analytics.CustomEvent("playingSlowMotion", params);
    }

    BuildSettings settings;
    MemoryByteStore store;
    AnswerQueue answers;
    ScriptedTransport net;
    OnlineGameServices client;
    MemoryPreferences prefs;
    CountingAnalytics local;
    ServerAnalytics analytics{local, prefs};
    double now = 100.0;
};

TEST_F(ServerAnalyticsTest, EventsGoInBatchesApartFromTheAccountAndAreResentUntilKept) {
    Send(3);
    Pump(1.0);
    EXPECT_TRUE(net.sent.empty()) << "three events wait for more, or for time to pass";
    Pump(ServerAnalytics::kBatchSeconds);
    ASSERT_EQ(net.NextPath(), "POST /v1/events");
    EXPECT_EQ(net.sent.front().token, "") << "no account's token goes with the events";
    const Json first = Json::parse(net.sent.front().body);
    const std::string install = first["install"];
    // The install id is the server's only handle on the sender, as no account goes along.
    EXPECT_EQ(install.size(), 32u);
    EXPECT_EQ(first["language"], "French");
    ASSERT_EQ(first["events"].size(), 3u);
    EXPECT_EQ(first["events"][0],
              (Json{{"name", "playingSlowMotion"},
                    {"params", {{"difficulty", "Easy"}, {"coins", 5}, {"time", 1.5}, {"newSlowMotionState", true}}}}));
    EXPECT_TRUE(local.names.empty()) << "with a server, the events are not also kept locally";

    // No answer: the same events go again later, with what came meanwhile.
    net.Answer(0);
    Send(1);
    // Takes in the failed reply, status 0, without letting enough time pass for a resend.
    Pump(1.0);
    EXPECT_TRUE(net.sent.empty()) << "the resend waits";
    Pump(ServerAnalytics::kBatchSeconds);
    ASSERT_EQ(net.NextPath(), "POST /v1/events");
    const Json again = Json::parse(net.sent.front().body);
    EXPECT_EQ(again["install"], install) << "one install id, kept";
    // The three that got no answer and the one sent since.
    EXPECT_EQ(again["events"].size(), 4u);
    net.Answer(202, R"({"stored":4})");
    Pump(1.0);
    EXPECT_EQ(analytics.Waiting(), 0u);

    // A full batch goes at once; a refused one is not sent again.
    Send(static_cast<int>(ServerAnalytics::kBatchEvents));
    // Only a tenth of a second passes, so it is the number of events that sets this batch off.
    Pump(0.1);
    ASSERT_EQ(net.NextPath(), "POST /v1/events");
    // Unlike status 0, a 400 is a final answer: the batch is dropped.
    net.Answer(400, R"({"error":"no"})");
    Pump(0.1);
    EXPECT_EQ(analytics.Waiting(), 0u);
    Pump(ServerAnalytics::kBatchSeconds * 2);
    EXPECT_TRUE(net.sent.empty());
}

TEST_F(ServerAnalyticsTest, NothingLeavesWhileAnalyticsAreOff) {
    // Each case turns off one switch and leaves the other on, so either alone must be enough.
    const struct {
        const char* what;
        bool bySettings;
        int saved;
    } cases[] = {{"the saved switch", false, 1}, {"the build's settings", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Send(2);  // waiting when the switch is turned
        prefs.SetInt("AnalyticsOff", c.saved);
        analytics.SetOffBySettings(c.bySettings);
        // A full batch would leave at the next pump if the analytics were on.
        Send(static_cast<int>(ServerAnalytics::kBatchEvents));
        Pump(ServerAnalytics::kBatchSeconds * 2);
        EXPECT_TRUE(net.sent.empty());
        EXPECT_EQ(analytics.Waiting(), 0u) << "what waited is not sent later either";
        // Without a server events go to `local`, so this checks that the switch holds on that path
        // too.
        analytics.UseServer(nullptr, nullptr);
        Send(1);
        EXPECT_TRUE(local.names.empty()) << "nor kept in the local file";
        analytics.UseServer(&client, &store);
        // Both switches go back on, so the next case starts from the same state.
        prefs.SetInt("AnalyticsOff", 0);
        analytics.SetOffBySettings(false);
    }
    // Without a server the events stay with the host's own analytics.
    analytics.UseServer(nullptr, nullptr);
    Send(1);
    // Exactly one name: nothing sent earlier, with a server or while off, has ended up here.
    EXPECT_EQ(local.names, std::vector<std::string>{"playingSlowMotion"});
}

}  // namespace
}  // namespace zorblent
