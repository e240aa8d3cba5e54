// What the HTTP layer refuses on its own: a client that starts a request and never finishes it is
// cut off after the read timeout instead of holding a thread for good.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "tests/server/ServerTestSupport.h"

namespace zorblent::server::test {
namespace {

TEST(HttpLimitsTest, AClientThatNeverFinishesItsRequestIsCutOff) {
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "slow-client");
    HttpLimits limits;
    limits.headerTimeoutSeconds = 1;
    limits.idleTimeoutSeconds = 1;
    ServerUnderTest server(database.target, ServerUnderTest::Generous(), limits);

    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    ASSERT_EQ(connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string partial = "POST /v1/devices HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    ASSERT_EQ(send(sock, partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));

    // The test's own bound: well past the server's timeout.
    timeval wait{8, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[512];
    const auto start = std::chrono::steady_clock::now();
    ssize_t got = 0;
    while ((got = recv(sock, buffer, sizeof buffer, 0)) > 0) {
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    close(sock);
    EXPECT_EQ(got, 0) << "the server should close the connection, not leave it open";
    EXPECT_LT(waited, std::chrono::seconds(8));
    EXPECT_TRUE(server.store().Dump().starts_with("--\n")) << "no player was registered";
}

}  // namespace
}  // namespace zorblent::server::test
