// The server's own TLS: a certificate of a CA the test makes (with the openssl program, into a
// temporary folder), served over TLS 1.2 and 1.3 and verified by the client against that CA; older
// protocols and plain HTTP on the TLS port get no answer; unusable files stop the start.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tests/server/RawHttp.h"
#include "tests/server/ServerProcess.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/server/TestCertificates.h"

namespace zorblent::server::test {
namespace {

namespace fs = std::filesystem;

// The defaults stand for a refused connection: an unfinished handshake leaves the protocol empty
// and the status 0.
struct TlsOutcome {
    bool handshake = false;
    std::string protocol;
    int status = 0;
};

// A GET of the top three over exactly `version`, the server verified against `caFile` for 127.0.0.1.
TlsOutcome TlsGet(int port, const std::string& caFile, int version) {
    TlsOutcome outcome;
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    // Level 0 lets this client offer the old protocols, to see the server refuse them itself.
    SSL_CTX_set_security_level(context, 0);
    // Equal lower and upper bounds leave a single version to offer, so a handshake cannot succeed
    // by settling on another one.
    SSL_CTX_set_min_proto_version(context, version);
    SSL_CTX_set_max_proto_version(context, version);
    SSL_CTX_load_verify_locations(context, caFile.c_str(), nullptr);
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL* ssl = SSL_new(context);
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "127.0.0.1");
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    // Five seconds without data end a blocked read, so a server that stays silent fails the
    // handshake or ends the answer instead of hanging the test.
    timeval wait{5, 0};
    setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        SSL_set_fd(ssl, sock);
        outcome.handshake = SSL_connect(ssl) == 1;
    }
    if (outcome.handshake) {
        outcome.protocol = SSL_get_version(ssl);
        const std::string request = "GET /v1/stages/0/top HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        SSL_write(ssl, request.data(), static_cast<int>(request.size()));
        std::string answer;
        char buffer[4096];
        // The request asks for Connection: close, so the loop gathers the whole answer and ends
        // when the server closes; an error or the timeout ends it too.
        for (int got; (got = SSL_read(ssl, buffer, sizeof buffer)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(got));
        // The prefix is nine characters long, so in "HTTP/1.1 200 OK" the number is read from
        // "200"; an answer that starts otherwise leaves the status 0.
        if (answer.starts_with("HTTP/1.1 ")) outcome.status = std::atoi(answer.c_str() + 9);
    }
    // A refused handshake can leave entries in this thread's OpenSSL error queue, which would
    // otherwise still be there in the next case.
    ERR_clear_error();
    // SSL_set_fd does not hand over ownership of the socket, so freeing the SSL object leaves it
    // open and it is closed separately.
    SSL_free(ssl);
    SSL_CTX_free(context);
    close(sock);
    return outcome;
}

TEST(TlsTest, TheServerSpeaksTls12And13WithItsCertificateAndNothingOlder) {
    const Certificates certificates = MakeCertificates("tls-test");
    ASSERT_TRUE(certificates.made) << "the openssl program could not make the test's certificates";
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "tls");
    ServerProcess server(database.target, {"--tls-cert", certificates.certificate, "--tls-key", certificates.key});
    ASSERT_GT(server.port(), 0);
    const struct {
        int version;
        const char* protocol;  // empty: refused
    } cases[] = {{TLS1_2_VERSION, "TLSv1.2"}, {TLS1_3_VERSION, "TLSv1.3"}, {TLS1_1_VERSION, ""}, {TLS1_VERSION, ""}};
    for (const auto& c : cases) {
        const TlsOutcome outcome = TlsGet(server.port(), certificates.ca, c.version);
        const bool served = *c.protocol != '\0';
        EXPECT_EQ(outcome.handshake, served) << c.version;
        if (served) {
            EXPECT_EQ(outcome.protocol, c.protocol);
            EXPECT_EQ(outcome.status, 200);
        }
    }
    RawConnection plain(server.port());
    plain.Send(RawGet("/v1/stages/0/top"));
    EXPECT_EQ(plain.Read(5).status, 0) << "plain HTTP on the TLS port is not answered as HTTP";
    fs::remove_all(certificates.folder);
}

TEST(TlsTest, ACertificateOrKeyThatCannotBeUsedStopsTheStart) {
    const Certificates certificates = MakeCertificates("tls-test");
    ASSERT_TRUE(certificates.made);
    const TestDatabase database = MakeTestDatabase(Backend::Sqlite, "tls-bad");
    // One set for each way to fail: a key that does not belong to the certificate, a certificate
    // file that does not exist, and a certificate given without a key. Each holds the
    // certificate's path at index 1, which labels the failures below.
    const std::vector<std::vector<std::string>> flagSets = {
        {"--tls-cert", certificates.certificate, "--tls-key", certificates.otherKey},
        {"--tls-cert", (certificates.folder / "missing.pem").string(), "--tls-key", certificates.key},
        {"--tls-cert", certificates.certificate},
    };
    for (const auto& flags : flagSets) {
        ServerProcess server(database.target, flags);
        EXPECT_EQ(server.port(), -1) << flags[1];
        EXPECT_GT(server.WaitForExit(10), 0) << flags[1];
    }
    fs::remove_all(certificates.folder);
}

}  // namespace
}  // namespace zorblent::server::test
