// zorblent-server-flood: holds many hostile connections to a server on 127.0.0.1 for a while, the
// way an attacker would, for the HTTP front's benchmark (scripts/bench-http-front.sh) to measure
// honest requests and the server's memory meanwhile. A connection the server closes is opened
// again, so the count stays up. Bounded in connections and in seconds.
//
//   zorblent-server-flood PORT --kind idle|dribble|headers|chunked [--connections N] [--seconds T]
//     idle     connect and send nothing
//     dribble  a request's header, one byte a second, never finished
//     headers  header fields as fast as the server takes them, never finished
//     chunked  a report whose chunked body never ends
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class Kind { Idle, Dribble, Headers, Chunked };

struct Flooder {
    int fd = -1;
    std::size_t sent = 0;        // bytes of the current script sent
    Clock::time_point nextSend;  // for the dribble
};

int Open(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: zorblent-server-flood PORT --kind idle|dribble|headers|chunked "
                     "[--connections N] [--seconds T]\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    std::string kindName = "idle";
    long connections = 100, seconds = 10;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--kind") kindName = argv[i + 1];
        if (flag == "--connections") connections = std::atol(argv[i + 1]);
        if (flag == "--seconds") seconds = std::atol(argv[i + 1]);
    }
    const Kind kind = kindName == "dribble"   ? Kind::Dribble
                      : kindName == "headers" ? Kind::Headers
                      : kindName == "chunked" ? Kind::Chunked
                                              : Kind::Idle;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);

    std::string start;
    std::string repeat;  // sent again and again after `start`
    switch (kind) {
        case Kind::Idle:
            break;
        case Kind::Dribble:
            start = "GET /v1/stages/0/top HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
            repeat = "a";
            break;
        case Kind::Headers:
            start = "GET /v1/stages/0/top HTTP/1.1\r\nHost: 127.0.0.1\r\n";
            for (int i = 0; i < 256; ++i) repeat += "X-Field: 1\r\n";
            break;
        case Kind::Chunked:
            start =
                "POST /v1/players/1/scores HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                "Transfer-Encoding: chunked\r\n\r\n";
            repeat = "1000\r\n" + std::string(4096, 'a') + "\r\n";
            break;
    }

    std::vector<Flooder> flooders(static_cast<std::size_t>(connections));
    long opened = 0, closedByServer = 0;
    std::uint64_t bytes = 0;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    std::vector<pollfd> polled(flooders.size());
    char sink[16384];
    while (Clock::now() < end) {
        const auto now = Clock::now();
        for (std::size_t i = 0; i < flooders.size(); ++i) {
            Flooder& f = flooders[i];
            if (f.fd < 0) {
                f.fd = Open(port);
                f.sent = 0;
                f.nextSend = now;
                if (f.fd >= 0) ++opened;
            }
            short events = POLLIN;
            const bool wantsToSend = kind != Kind::Idle && (kind != Kind::Dribble || now >= f.nextSend);
            if (wantsToSend) events |= POLLOUT;
            polled[i] = {f.fd, events, 0};
        }
        if (poll(polled.data(), polled.size(), kind == Kind::Idle || kind == Kind::Dribble ? 200 : 20) < 0) break;
        for (std::size_t i = 0; i < flooders.size(); ++i) {
            Flooder& f = flooders[i];
            if (f.fd < 0) continue;
            const short got = polled[i].revents;
            bool closed = (got & (POLLERR | POLLHUP)) != 0;
            if (!closed && (got & POLLIN)) {
                const ssize_t n = recv(f.fd, sink, sizeof sink, 0);
                closed = n == 0 || (n < 0 && errno != EAGAIN);
            }
            if (!closed && (got & POLLOUT)) {
                const std::string& text = f.sent < start.size() ? start : repeat;
                const std::size_t at = f.sent < start.size() ? f.sent : (f.sent - start.size()) % repeat.size();
                const std::size_t length = kind == Kind::Dribble && f.sent >= start.size() ? 1 : text.size() - at;
                const ssize_t n = send(f.fd, text.data() + at, length, MSG_NOSIGNAL);
                if (n > 0) {
                    f.sent += static_cast<std::size_t>(n);
                    bytes += static_cast<std::uint64_t>(n);
                    if (kind == Kind::Dribble && f.sent > start.size()) f.nextSend = now + std::chrono::seconds(1);
                } else if (n < 0 && errno != EAGAIN) {
                    closed = true;
                }
            }
            if (closed) {
                close(f.fd);
                f.fd = -1;
                ++closedByServer;
            }
        }
    }
    long open = 0;
    for (Flooder& f : flooders) {
        if (f.fd >= 0) {
            ++open;
            close(f.fd);
        }
    }
    std::printf(
        "flood %s: %ld connections wanted, %ld open at the end, %ld opened, %ld closed by the server, "
        "%.1f MB sent\n",
        kindName.c_str(), connections, open, opened, closedByServer, static_cast<double>(bytes) / 1e6);
    return 0;
}
