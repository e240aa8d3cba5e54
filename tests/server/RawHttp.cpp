/*
 * Sends bytes exactly as given over a blocking socket and cuts the answers out of what comes back.
 * Received bytes gather in m_pending, which Fill extends and Read consumes, so answers that arrive
 * together are handed out one per Read, in order. Waits are bounded by a deadline on the steady
 * clock, and a failed wait gives an empty answer or false.
 */
#include "tests/server/RawHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>

namespace zorblent::server::test {
namespace {

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

RawConnection::RawConnection(int port) {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    if (m_fd < 0) return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(m_fd);
        m_fd = -1;
    }
}

RawConnection::~RawConnection() {
    if (m_fd >= 0) close(m_fd);
}

bool RawConnection::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // One send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a
        // connection closed by the server an error here, where SIGPIPE would end the test program.
        const ssize_t sent = send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void RawConnection::ShutdownWrite() {
    shutdown(m_fd, SHUT_WR);
}

bool RawConnection::Fill(double deadline) {
    const double left = deadline - Now();
    if (left <= 0) return false;
    pollfd fd{m_fd, POLLIN, 0};
    // The cast drops the fraction of a millisecond and the 1 makes up for it: 0.0004 s left waits
    // 1 ms, not 0.
    if (poll(&fd, 1, static_cast<int>(left * 1000) + 1) <= 0) return false;
    char buffer[16384];
    const ssize_t got = recv(m_fd, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    m_pending.append(buffer, static_cast<std::size_t>(got));
    return true;
}

RawAnswer RawConnection::Read(double seconds) {
    const double deadline = Now() + seconds;
    std::size_t end = 0;
    while ((end = m_pending.find("\r\n\r\n")) == std::string::npos) {
        if (!Fill(deadline)) return {};
    }
    RawAnswer answer;
    // Keeps the line break of the last field, so the loop below finds one after each field.
    const std::string head = m_pending.substr(0, end + 2);
    if (head.size() < 12 || head.compare(0, 5, "HTTP/") != 0) return {};
    answer.status = std::stoi(head.substr(9, 3));
    for (std::size_t line = head.find("\r\n") + 2; line < head.size();) {
        const std::size_t next = head.find("\r\n", line);
        const std::string field = head.substr(line, next - line);
        const std::size_t colon = field.find(':');
        if (colon != std::string::npos) {
            const std::size_t value = field.find_first_not_of(' ', colon + 1);
            answer.headers[Lower(field.substr(0, colon))] = value == std::string::npos ? "" : field.substr(value);
        }
        line = next + 2;
    }
    std::size_t length = 0;
    if (auto it = answer.headers.find("content-length"); it != answer.headers.end()) length = std::stoul(it->second);
    while (m_pending.size() < end + 4 + length) {
        if (!Fill(deadline)) return {};
    }
    answer.body = m_pending.substr(end + 4, length);
    // Removes just this answer; bytes of the next one stay for the next Read.
    m_pending.erase(0, end + 4 + length);
    return answer;
}

bool RawConnection::ClosedWithin(double seconds) {
    const double deadline = Now() + seconds;
    for (;;) {
        // Worked out anew each round, so a server that keeps sending cannot stretch the wait.
        const double left = deadline - Now();
        if (left <= 0) return false;
        pollfd fd{m_fd, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left * 1000) + 1) <= 0) return false;
        char buffer[16384];
        if (recv(m_fd, buffer, sizeof buffer, 0) <= 0) return true;
    }
}

std::string RawGet(std::string_view path) {
    return "GET " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

}  // namespace zorblent::server::test
