// The desktop program reaches the score server through a module it opens only when a server is
// set: the program itself starts without libcurl or the TLS libraries, and the module, once opened,
// carries requests as the transport linked in does. A missing or foreign module, or an address the
// transport refuses, is a named error (the scores then stay on the device), never a crash.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include "hosts/desktop/CurlModule.h"
#include "tests/online/HostileServer.h"

namespace zorblent {
namespace {

TEST(CurlModuleTest, TheModuleCarriesARequest) {
    test::HostileServer server([](const test::HostileRequest&) { return test::HostileAnswer{200, R"({"ok": 1})"}; });
    std::string error;
    std::unique_ptr<HttpTransport> transport = CurlModule::Open(server.Address(), &error, ZORBLENT_CURL_MODULE);
    ASSERT_NE(transport, nullptr) << error;
    HttpRequest request;
    request.id = 7;
    request.method = "GET";
    request.path = "/v1/health";
    transport->Send(std::move(request));
    std::vector<HttpReply> replies;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (replies.empty() && std::chrono::steady_clock::now() < end) {
        transport->TakeReplies(&replies);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].id, 7u);
    EXPECT_EQ(replies[0].status, 200);
    EXPECT_EQ(replies[0].body, R"({"ok": 1})");
}

TEST(CurlModuleTest, WhatCannotBeOpenedIsNamed) {
    const struct {
        const char* what;
        std::string module;
        std::string address;
        std::string error;  // a part of it
    } cases[] = {
        {"no module", "/nonexistent/zorblent-curl.so", "http://127.0.0.1:9", "the network module cannot be loaded"},
        {"another library", "libz.so.1", "http://127.0.0.1:9", "is not the game's network module"},
        {"an address refused", ZORBLENT_CURL_MODULE, "http://example.org", "plain http"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(CurlModule::Open(c.address, &error, c.module), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

#ifdef ZORBLENT_DESKTOP_PROGRAM
// What the loader maps before main (ldd lists the whole closure): none of the network's libraries.
TEST(CurlModuleTest, TheProgramStartsWithoutTheNetworkLibraries) {
    FILE* ldd = popen("ldd " ZORBLENT_DESKTOP_PROGRAM, "r");
    ASSERT_NE(ldd, nullptr);
    std::string listed;
    std::array<char, 512> line{};
    while (fgets(line.data(), line.size(), ldd) != nullptr) listed += line.data();
    ASSERT_EQ(pclose(ldd), 0) << listed;
    ASSERT_NE(listed.find("libSDL2"), std::string::npos) << listed;
    for (const char* library : {"libcurl", "libssl", "libcrypto", "libnghttp2", "libbrotli"})
        EXPECT_EQ(listed.find(library), std::string::npos) << library << " in\n" << listed;
}
#endif

}  // namespace
}  // namespace zorblent
