// A web server on 127.0.0.1 that answers as a broken or hostile one would, by the test's script:
// a canned answer (any status, headers and body), a body that never ends, one that trickles a
// byte at a time, or no answer at all until the test releases it. Each connection has its own
// thread; the destructor stops them all, whatever they are doing, within a poll interval.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zorblent::test {

struct HostileRequest {
    std::string method;
    std::string path;
    std::string headers;  // as sent, one "Name: value\r\n" a line
    std::string body;
};

struct HostileAnswer {
    enum class Body {
        Whole,      // `body`, with its Content-Length
        Endless,    // `body` repeated for ever, with no length, until the client goes
        Announced,  // a Content-Length of `announced` bytes, then `body` repeated for ever
        Trickle,    // `body` a byte every 50 ms, with its length
        Held,       // nothing until Release(), then `body` whole
    };
    int status = 200;
    std::string body = "{}";
    std::string headers = {};  // extra header lines, each ending in "\r\n"
    Body kind = Body::Whole;
    std::size_t announced = 0;
};

class HostileServer {
public:
    using Script = std::function<HostileAnswer(const HostileRequest&)>;

    explicit HostileServer(Script script);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    int Port() const { return m_port; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    std::vector<HostileRequest> Requests();
    // Waits until `count` requests have come, at most `seconds`; false when they did not.
    bool WaitForRequests(std::size_t count, double seconds);
    // Waits until a client has closed a connection the server was still answering on.
    bool WaitForAbandoned(double seconds);
    // Lets every held answer go.
    void Release();

private:
    void Accept();
    void Serve(int socket);
    bool SendAll(int socket, const std::string& bytes);

    Script m_script;
    int m_listener = -1;
    int m_port = -1;
    std::atomic<bool> m_stopping{false};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<HostileRequest> m_requests;
    int m_abandoned = 0;
    bool m_released = false;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

}  // namespace zorblent::test
