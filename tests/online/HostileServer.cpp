/*
 * Runs a small scripted HTTP server: one thread accepts connections and gives each its own thread,
 * which reads a request, asks the script for an answer and sends it in the manner the answer's
 * kind asks for. Requests, the count of abandoned transfers and the release flag are shared under
 * one lock, and one condition variable wakes the test's waits and the held answers alike. Waits on
 * a socket are short polls, so that the threads keep coming back to the stop flag. The destructor
 * raises that flag and joins them.
 */
#include "tests/online/HostileServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "tests/online/LoopbackListener.h"

namespace zorblent::test {

namespace {

constexpr int kPollMilliseconds = 20;

// The reason phrase is arbitrary, as clients go by the number: 404 gives "HTTP/1.1 404 Whatever".
std::string StatusLine(int status) {
    return "HTTP/1.1 " + std::to_string(status) + " Whatever\r\n";
}

}  // namespace

// Without a listener no thread is started, and the destructor copes with that by testing both
// before use.
HostileServer::HostileServer(Script script) : m_script(std::move(script)) {
    m_listener = ListenOnLoopback(&m_port);
    if (m_listener < 0) return;
    m_acceptor = std::thread([this] { Accept(); });
}

HostileServer::~HostileServer() {
    {
        // Under the lock, so that a held answer waiting for it cannot miss the wake-up.
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    // The acceptor is joined first because it alone adds to m_connections; after that the list can
    // be walked without a lock.
    if (m_acceptor.joinable()) m_acceptor.join();
    for (std::thread& connection : m_connections) connection.join();
    if (m_listener >= 0) ::close(m_listener);
}

std::vector<HostileRequest> HostileServer::Requests() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_requests;
}

// Requests that came before the call count too, so a fast client cannot be missed.
bool HostileServer::WaitForRequests(std::size_t count, double seconds) {
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, std::chrono::duration<double>(seconds), [&] { return m_requests.size() >= count; });
}

bool HostileServer::WaitForAbandoned(double seconds) {
    std::unique_lock<std::mutex> hold(m_lock);
    return m_changed.wait_for(hold, std::chrono::duration<double>(seconds), [&] { return m_abandoned > 0; });
}

// The flag stays set, so answers held later go out at once.
void HostileServer::Release() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_released = true;
    }
    m_changed.notify_all();
}

void HostileServer::Accept() {
    while (!m_stopping) {
        // The timeout brings the loop back to m_stopping even if nobody connects.
        pollfd ready{m_listener, POLLIN, 0};
        if (::poll(&ready, 1, kPollMilliseconds) <= 0) continue;
        const int socket = ::accept(m_listener, nullptr, nullptr);
        if (socket < 0) continue;
        m_connections.emplace_back([this, socket] { Serve(socket); });
    }
}

// False once the client has gone (or the server stops).
bool HostileServer::SendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (m_stopping) return false;
        pollfd ready{socket, POLLOUT, 0};
        if (::poll(&ready, 1, kPollMilliseconds) <= 0) continue;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; without it
        // SIGPIPE would end the whole test program. A send may take only part of the bytes, hence
        // the running offset.
        const ssize_t n = ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void HostileServer::Serve(int socket) {
    std::string input;
    const auto clientGone = [&] {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_abandoned;
        m_changed.notify_all();
    };
    while (!m_stopping) {
        // One request: its head, then as much body as it announces.
        std::size_t headEnd = input.find("\r\n\r\n");
        std::size_t bodyLength = 0;
        if (headEnd != std::string::npos) {
            // A match past the head is ignored, so the same words inside a body do not set the
            // length.
            const std::size_t at = input.find("Content-Length: ");
            if (at != std::string::npos && at < headEnd) bodyLength = std::stoul(input.substr(at + 16));
        }
        if (headEnd == std::string::npos || input.size() < headEnd + 4 + bodyLength) {
            pollfd ready{socket, POLLIN, 0};
            if (::poll(&ready, 1, kPollMilliseconds) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::recv(socket, buffer, sizeof buffer, 0);
            // A client that closes between answers ends the thread without counting as abandoned.
            if (n <= 0) break;
            input.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        HostileRequest request;
        // Two bytes past headEnd keep the last header's line ending, so every header line can be
        // matched with its "\r\n".
        const std::string head = input.substr(0, headEnd + 2);
        const std::size_t space = head.find(' ');
        request.method = head.substr(0, space);
        // For "GET /v1/health HTTP/1.1" the spaces are at 3 and 14, so the path is the 10
        // characters from 4.
        request.path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
        request.headers = head.substr(head.find("\r\n") + 2);
        request.body = input.substr(headEnd + 4, bodyLength);
        // Bytes beyond this request stay in the buffer as the start of the next one on the
        // connection.
        input.erase(0, headEnd + 4 + bodyLength);
        // Called without the lock, on this connection's thread, so scripts may run at the same
        // time for different connections.
        const HostileAnswer answer = m_script(request);
        {
            std::lock_guard<std::mutex> hold(m_lock);
            // Recorded before any answer is sent: a test that holds the reply will find its
            // request in Requests().
            m_requests.push_back(request);
        }
        m_changed.notify_all();

        using Body = HostileAnswer::Body;
        const std::string length = "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        std::string start = StatusLine(answer.status) + "Content-Type: application/json\r\n" + answer.headers;
        bool open = true;
        switch (answer.kind) {
            case Body::Whole:
                open = SendAll(socket, start + length + "\r\n" + answer.body);
                break;
            case Body::Endless:
            case Body::Announced: {
                // With no length given, only the closing of the connection could end the body. In
                // both kinds the loop below stops only when SendAll fails, even past the announced
                // size.
                start += answer.kind == Body::Endless ? "Connection: close\r\n"
                                                      : "Content-Length: " + std::to_string(answer.announced) + "\r\n";
                open = SendAll(socket, start + "\r\n");
                while (open) open = SendAll(socket, answer.body);
                break;
            }
            case Body::Trickle:
                open = SendAll(socket, start + length + "\r\n");
                for (std::size_t i = 0; open && i < answer.body.size(); ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    open = SendAll(socket, answer.body.substr(i, 1));
                }
                break;
            case Body::Held: {
                std::unique_lock<std::mutex> hold(m_lock);
                // Stopping also ends this wait, or the destructor's join would hang on an answer
                // never released.
                m_changed.wait(hold, [&] { return m_released || m_stopping; });
                // Unlocked before sending, so a slow client does not block the test's calls or the
                // other connections.
                hold.unlock();
                open = SendAll(socket, start + length + "\r\n" + answer.body);
                break;
            }
        }
        if (!open) {
            // SendAll also fails when the server stops, which must not be counted as the client
            // leaving.
            if (!m_stopping) clientGone();
            break;
        }
    }
    ::close(socket);
}

}  // namespace zorblent::test
