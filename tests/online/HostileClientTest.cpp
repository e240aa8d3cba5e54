// The game's online client, on the desktop's transport, pointed at a server on 127.0.0.1 that
// answers as a proxy, a portal or an attacker would: through every answer it keeps each queued
// report and the device's account, its boards fail as unreachable, and it closes at once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/services/online/OnlineGameServices.h"
#include "engine/services/online/ReportQueue.h"
#include "hosts/desktop/CurlTransport.h"
#include "tests/online/HostileServer.h"
#include "tests/support/MemoryByteStore.h"

namespace zorblent {
namespace {

using Json = nlohmann::json;
using Answer = test::HostileAnswer;

// The deadline loop and Pump() both take their time from this steady clock, so a change to the
// system's date cannot cut the wait short or stretch it.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Parses the queue from the store's own bytes and not through the client, so it still works once
// the client is destroyed. The ids come back in stored order, which makes the comparison below
// sensitive to reordering as well as to loss.
std::vector<std::string> QueuedIds(MemoryByteStore& store) {
    std::vector<QueuedReport> reports;
    ParseReports(store.entries[std::string(ReportQueue::kName)], "queue", &reports);
    std::vector<std::string> ids;
    for (const QueuedReport& r : reports) ids.push_back(r.submissionId);
    return ids;
}

TEST(HostileClientTest, EveryQueuedReportAndTheAccountAreKeptWhateverTheServerAnswers) {
    // The store starts with a registered account. Its exact text is kept here, since the test ends
    // by comparing the stored entry with it.
    const std::string account = Json{{"player_id", 17}, {"secret", std::string(64, 'a')}, {"name", "Ada"}}.dump();
    const std::vector<QueuedReport> waiting = {
        {"aaaa", 0, 500, "replay a", 1}, {"bbbb", 1, 600, "replay b", 2}, {"cccc", 2, 700, "replay c", 3}};
    // A sign-in that works, for the cases whose bad answer must meet the reports and the board
    // instead.
    const Answer token{200, R"({"token": "tok", "expires_in": 86400})"};
    // 16384 bytes a time: four repeats make exactly 65536, so the fifth takes an endless body over
    // the cap.
    const std::string brackets(16 * 1024, '[');
    struct Case {
        const char* what;
        Answer signIn;
        Answer others;      // the reports and the board
        const char* heard;  // in the log once the client has had the answer
    };
    // The bodies are sized to reach different limits. 60000 brackets stay under 65536 bytes, so
    // they pass the cap and are refused for their content. 100 spaces at 50 ms each need about 5
    // s, well over the 1 s deadline set below.
    const std::vector<Case> cases = {
        {"a proxy's 404 page to everything",
         {404, "<html>404 Not Found</html>"},
         {404, "<html>404 Not Found</html>"},
         "signing in: HTTP 404"},
        {"a proxy's 404 page to the reports", token, {404, "<html>404 Not Found</html>"}, "HTTP 404"},
        {"a 401 page on sign-in", {401, "<html>401 Authorization Required</html>"}, {}, "signing in: HTTP 401"},
        {"a portal's page of 200", token, {200, "<html>Welcome! Sign in to the Wi-Fi</html>"}, "sent again"},
        {"a body that never ends", token, {200, brackets, "", Answer::Body::Endless}, "over 65536 bytes"},
        {"50 MB of [", token, {200, brackets, "", Answer::Body::Announced, 50u << 20}, "over 65536 bytes"},
        {"deeply nested, within the cap", token, {200, std::string(60000, '[')}, "sent again"},
        {"an answer slower than the deadline",
         token,
         {200, std::string(100, ' '), "", Answer::Body::Trickle},
         "within 1 s"},
        {"a redirect elsewhere", token, {307, "", "Location: http://127.0.0.2:9/v1/players/17/scores\r\n"}, "HTTP 307"},
        {"a 503", token, {503, R"({"error": "the database is unreachable"})"}, "HTTP 503"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The script runs on the server's threads and holds `c` by reference, which is sound
        // because the server is destroyed at the end of each pass, before the case list.
        test::HostileServer server(
            [&](const test::HostileRequest& r) { return r.path == "/v1/sessions" ? c.signIn : c.others; });
        MemoryByteStore store;
        store.entries[std::string(OnlineGameServices::kAccountName)] = account;
        store.entries[std::string(ReportQueue::kName)] = SerializeReports(waiting);
        BuildSettings settings;
        for (int i = 0; i < BuildSettings::kStages; ++i)
            settings.leaderboardIds[static_cast<std::size_t>(i)] = "board" + std::to_string(i);
        // The answers, the log text and the store are declared before the client that refers to
        // them, so they outlive it even when an ASSERT leaves the test early.
        AnswerQueue answers;
        std::string logged;
        OnlineOptions options;
        options.log = [&](std::string_view line) { logged += std::string(line) + "\n"; };
        std::string error;
        CurlTransportOptions transportOptions;
        transportOptions.deadlineSeconds = 1.0;
        auto transport = CurlTransport::Open(server.Address(), &error, transportOptions);
        ASSERT_TRUE(transport) << error;
        auto client = std::make_unique<OnlineGameServices>(*transport, store, answers, settings, options);
        ASSERT_TRUE(client->Load().empty());

        // -1 means that the board has not answered yet; the loop below waits on it.
        int board = -1;
        // The result is ignored here, because the log shows how signing in went.
        client->Authenticate([](bool) {});
        client->LoadScores("board1", ScoresRequest{},
                           [&](std::string_view, ScoresStatus status, auto) { board = static_cast<int>(status); });
        // Frames, until the client has heard the answer and the board's (at most ten seconds).
        const double end = Seconds() + 10.0;
        // Both conditions must hold before leaving, since the log line and the board's answer may
        // come in either order. A timeout just ends the loop, and the checks after it then fail
        // with the log printed.
        while ((logged.find(c.heard) == std::string::npos || board < 0) && Seconds() < end) {
            client->Pump(Seconds());
            answers.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_NE(logged.find(c.heard), std::string::npos) << logged;
        EXPECT_EQ(board, static_cast<int>(ScoresStatus::Failure)) << "a board answer the client cannot read";

        const auto start = std::chrono::steady_clock::now();
        // The client goes first because it was built on a reference to the transport.
        client.reset();
        transport.reset();
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0)
            << "closing waited for the network (a hang guard; it returns at once)";
        // Read after the client is gone, so this also covers anything it wrote while closing.
        EXPECT_EQ(QueuedIds(store), (std::vector<std::string>{"aaaa", "bbbb", "cccc"}));
        EXPECT_EQ(store.entries[std::string(OnlineGameServices::kAccountName)], account);
        EXPECT_FALSE(store.entries.contains(OnlineGameServices::RefusedAccountName(1)));
        for (const test::HostileRequest& r : server.Requests())
            EXPECT_NE(r.path, "/v1/devices") << "no new registration";
    }
}

}  // namespace
}  // namespace zorblent
