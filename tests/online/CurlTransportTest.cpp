// The desktop's transport against a server that answers as a broken or hostile one would, on
// 127.0.0.1: what it hands the client is bounded in size and time whatever comes, no redirect is
// followed, the calls the frame loop makes never wait on the network, closing it abandons what is
// in flight, and https answers come only through a certificate it trusts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "hosts/desktop/CurlTransport.h"
#include "tests/online/HostileServer.h"
#include "tests/online/TlsTestServer.h"

namespace zorblent {
namespace {

using test::HostileAnswer;
using test::HostileRequest;
using test::HostileServer;
using Body = HostileAnswer::Body;

std::unique_ptr<CurlTransport> OpenTransport(const std::string& address, double deadlineSeconds,
                                             std::string trustFile = {}) {
    std::string error;
    CurlTransportOptions options;
    options.deadlineSeconds = deadlineSeconds;
    options.trustFile = std::move(trustFile);
    auto transport = CurlTransport::Open(address, &error, options);
    EXPECT_TRUE(transport) << error;
    return transport;
}

// Polls for the one reply, as frames would; nothing after `seconds`.
std::optional<HttpReply> AwaitReply(HttpTransport& transport, double seconds) {
    std::vector<HttpReply> replies;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        transport.TakeReplies(&replies);
        if (!replies.empty()) return replies.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

TEST(CurlTransportTest, WhatAHostileServerSendsIsBoundedInSizeAndTime) {
    const std::string html = "<html><body><h1>404 Not Found</h1></body></html>";
    struct Case {
        const char* what;
        HostileAnswer answer;
        std::size_t mostReplyBytes;
        int status;         // handed to the client
        std::string error;  // a part of the reason, with no answer
    };
    const std::string brackets(16 * 1024, '[');
    const std::vector<Case> cases = {
        {"an answer", {200, R"({"ok": 1})"}, kMostJsonReplyBytes, 200, ""},
        {"a proxy's page, handed over as it is", {404, html}, kMostJsonReplyBytes, 404, ""},
        {"a body that never ends", {200, brackets, "", Body::Endless}, kMostJsonReplyBytes, 0, "over 65536 bytes"},
        {"50 MB announced",
         {200, brackets, "", Body::Announced, 50u << 20},
         kMostJsonReplyBytes,
         0,
         "over 65536 bytes"},
        {"a replay past its cap",
         {200, std::string(kMostReplayReplyBytes + 1, 'x')},
         kMostReplayReplyBytes,
         0,
         "over 1048576 bytes"},
        {"a redirect elsewhere, not followed",
         {302, "", "Location: http://127.0.0.2:9/v1/devices\r\n"},
         kMostJsonReplyBytes,
         302,
         ""},
        {"an answer slower than the deadline",
         {200, std::string(100, ' '), "", Body::Trickle},
         kMostJsonReplyBytes,
         0,
         "within 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostileServer server([&](const HostileRequest&) { return c.answer; });
        auto transport = OpenTransport(server.Address(), 1.0);
        ASSERT_TRUE(transport);
        HttpRequest request{7, "POST", "/v1/devices", "{}", "tok"};
        request.mostReplyBytes = c.mostReplyBytes;
        transport->Send(request);
        const std::optional<HttpReply> reply = AwaitReply(*transport, 10.0);
        ASSERT_TRUE(reply) << "no reply at all";
        EXPECT_EQ(reply->id, 7u);
        EXPECT_EQ(reply->status, c.status) << reply->error;
        EXPECT_EQ(reply->body, c.status != 0 ? c.answer.body : "");
        EXPECT_NE(reply->error.find(c.error), std::string::npos) << reply->error;
        const std::vector<HostileRequest> seen = server.Requests();
        ASSERT_EQ(seen.size(), 1u) << "one request, nothing followed";
        EXPECT_EQ(seen[0].body, "{}");
        EXPECT_NE(seen[0].headers.find("Authorization: Bearer tok\r\n"), std::string::npos) << seen[0].headers;
    }
}

// The server holds its answer until the test lets it go: the calls the frame loop makes return
// meanwhile, and the request went out while the test was in none of them (on the worker).
TEST(CurlTransportTest, SendingAndTakingRepliesNeverWaitOnTheNetwork) {
    HostileServer server([](const HostileRequest& r) {
        return HostileAnswer{200, R"({"path": ")" + r.path + "\"}", "", Body::Held};
    });
    auto transport = OpenTransport(server.Address(), 30.0);
    ASSERT_TRUE(transport);
    transport->Send({1, "GET", "/v1/stages/0/top?count=3", "", ""});
    ASSERT_TRUE(server.WaitForRequests(1, 10.0));
    std::vector<HttpReply> replies;
    transport->TakeReplies(&replies);
    EXPECT_TRUE(replies.empty()) << "the server has not answered";
    server.Release();
    const std::optional<HttpReply> reply = AwaitReply(*transport, 10.0);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, R"({"path": "/v1/stages/0/top?count=3"})");
}

// Closing the game while an answer is still coming: the transfer is abandoned (the server sees the
// client go) and closing returns without waiting for the answer or the deadline.
TEST(CurlTransportTest, ClosingAbandonsWhatIsInFlight) {
    HostileServer server([](const HostileRequest&) {
        return HostileAnswer{200, std::string(1000, ' '), "", Body::Trickle};
    });
    auto transport = OpenTransport(server.Address(), 60.0);
    ASSERT_TRUE(transport);
    transport->Send({1, "GET", "/v1/stages/0/top?count=3", "", ""});
    ASSERT_TRUE(server.WaitForRequests(1, 10.0));
    const auto start = std::chrono::steady_clock::now();
    transport.reset();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(server.WaitForAbandoned(10.0)) << "the transfer was not abandoned";
    EXPECT_LT(seconds, 5.0) << "closing waited for the network (a hang guard; it returns at once)";
}

// https: an answer comes only from a server whose certificate the client trusts, for the name it
// was given; nothing is sent to any other.
TEST(CurlTransportTest, HttpsAnswersOnlyThroughATrustedCertificateForTheNameGiven) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("zorblent-tls-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string ours = (folder / "ours.pem").string();
    const std::string other = (folder / "other.pem").string();
    test::TlsTestServer server(R"({"ok": 1})", ours);
    const test::TlsTestServer stranger("{}", other);  // for its certificate alone
    ASSERT_GT(server.Port(), 0);
    ASSERT_GT(stranger.Port(), 0);
    const std::string port = std::to_string(server.Port());
    struct Case {
        const char* what;
        std::string address;
        std::string trust;  // "" for the system's store
        int status;
        const char* error;
    };
    for (const Case& c : {
             Case{"its certificate trusted", "https://127.0.0.1:" + port, ours, 200, ""},
             Case{"the system's store", "https://127.0.0.1:" + port, "", 0, "certificate"},
             Case{"another certificate trusted", "https://127.0.0.1:" + port, other, 0, "certificate"},
             Case{"another name than the certificate's", "https://localhost:" + port, ours, 0, "localhost"},
         }) {
        SCOPED_TRACE(c.what);
        auto transport = OpenTransport(c.address, 10.0, c.trust);
        ASSERT_TRUE(transport);
        transport->Send({1, "GET", "/v1/stages/0/top?count=3", "", "tok"});
        const std::optional<HttpReply> reply = AwaitReply(*transport, 15.0);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status) << reply->error;
        EXPECT_EQ(reply->body, c.status == 200 ? R"({"ok": 1})" : "");
        EXPECT_NE(reply->error.find(c.error), std::string::npos) << reply->error;
    }
    EXPECT_EQ(server.Answered(), 1) << "only the trusted exchange got a request through";
    fs::remove_all(folder);
}

TEST(CurlTransportTest, PlainHttpToAnotherMachineIsRefusedBeforeAnythingIsSent) {
    std::string error;
    EXPECT_FALSE(CurlTransport::Open("http://scores.example:8080", &error));
    EXPECT_NE(error.find("https://"), std::string::npos) << error;
}

}  // namespace
}  // namespace zorblent
