// A server on 127.0.0.1 speaking https with a certificate it makes for itself (for the address
// 127.0.0.1 alone, valid for an hour), answering every request with 200 and `body`. Its
// certificate is written to a PEM file, for a client told to trust it.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace zorblent::test {

class TlsTestServer {
public:
    TlsTestServer(std::string body, const std::string& certificateFile);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    int Port() const { return m_port; }  // -1 when it could not start
    int Answered() const { return m_answered; }

private:
    void Serve();

    std::string m_body;
    void* m_context = nullptr;  // the SSL_CTX
    int m_listener = -1;
    int m_port = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_answered{0};
    std::thread m_thread;
};

}  // namespace zorblent::test
