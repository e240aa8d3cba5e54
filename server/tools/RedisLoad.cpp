// Redis sorted sets beside the server's around-me: the same board in one sorted set, and the same
// question asked the way a Redis-backed board answers it, the player's rank (ZREVRANK) and then the
// places around it (ZREVRANGE ... WITHSCORES), from the same number of connections as the HTTP load.
//
//   redis-seed --players N            writes the ZADDs of the seeded board for redis-cli --pipe
//   redis HOST:PORT [--connections C] [--seconds T] [--requests N] [--sessions R]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <random>
#include <stdexcept>
#include <thread>

#include "server/tools/LoadTools.h"

namespace zorblent::server::load {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kBoard = "board";

std::string Command(const std::vector<std::string>& words) {
    std::string text = "*" + std::to_string(words.size()) + "\r\n";
    for (const auto& word : words) text += "$" + std::to_string(word.size()) + "\r\n" + word + "\r\n";
    return text;
}

// One connection, one command at a time, as the HTTP load's keep-alive clients do.
class RedisConnection {
public:
    RedisConnection(const std::string& host, int port) : m_socket(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        inet_pton(AF_INET, host.c_str(), &address.sin_addr);
        if (connect(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot reach Redis at " + host + ":" + std::to_string(port));
        }
        const int on = 1;
        setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    ~RedisConnection() { close(m_socket); }

    // Sends the command and reads its reply: an integer (or -1 for a null), or the length of an
    // array whose elements are read and dropped.
    long Ask(const std::string& command) {
        if (send(m_socket, command.data(), command.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(command.size())) {
            throw std::runtime_error("Redis closed the connection");
        }
        return Reply();
    }

private:
    std::string Line() {
        for (;;) {
            const auto end = m_buffer.find("\r\n", m_at);
            if (end != std::string::npos) {
                std::string line = m_buffer.substr(m_at, end - m_at);
                m_at = end + 2;
                return line;
            }
            Fill();
        }
    }
    void Skip(std::size_t bytes) {
        while (m_buffer.size() - m_at < bytes) Fill();
        m_at += bytes;
    }
    void Fill() {
        if (m_at > 0) {
            m_buffer.erase(0, m_at);
            m_at = 0;
        }
        char chunk[16384];
        const ssize_t got = recv(m_socket, chunk, sizeof chunk, 0);
        if (got <= 0) throw std::runtime_error("Redis closed the connection");
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }
    long Reply() {
        const std::string line = Line();
        if (line.empty()) throw std::runtime_error("an empty reply from Redis");
        const long number = line.size() > 1 ? std::stol(line.substr(1)) : 0;
        switch (line[0]) {
            case ':':
                return number;
            case '$':
                if (number >= 0) Skip(static_cast<std::size_t>(number) + 2);
                return number;
            case '*':
                for (long i = 0; i < number; ++i) Reply();
                return number;
            default:
                throw std::runtime_error("Redis answered " + line);
        }
    }

    int m_socket;
    std::string m_buffer;
    std::size_t m_at = 0;
};

}  // namespace

int RedisSeed(const Args& args) {
    const long players = args.Number("--players", 100000);
    constexpr long kBatch = 1000;
    std::ios::sync_with_stdio(false);
    for (long first = 1; first <= players; first += kBatch) {
        std::vector<std::string> words = {"ZADD", kBoard};
        for (long id = first; id < first + kBatch && id <= players; ++id) {
            words.push_back(std::to_string(SeededScore(id)));
            words.push_back("p" + std::to_string(id));
        }
        std::cout << Command(words);
    }
    return 0;
}

int RedisAround(const Args& args) {
    const auto colon = args.target.rfind(':');
    const std::string host = args.target.substr(0, colon);
    const int port = std::stoi(args.target.substr(colon + 1));
    const long connections = args.Number("--connections", 16);
    const double seconds = args.Real("--seconds", 10);
    const long maxRequests = args.Number("--requests", 100000);
    const long sessions = args.Number("--sessions", 2000);
    std::atomic<long> issued = 0, errors = 0;
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (long c = 0; c < connections; ++c) {
        threads.emplace_back([&, c] {
            try {
                RedisConnection redis(host, port);
                std::mt19937 random(static_cast<unsigned>(c) * 7919u + 1u);
                while (issued++ < maxRequests && Clock::now() < deadline) {
                    const long player = 1 + static_cast<long>(random() % static_cast<unsigned long>(sessions));
                    const auto before = Clock::now();
                    // Two places on each side, as the HTTP load's around-me asks (count=2).
                    const long rank = redis.Ask(Command({"ZREVRANK", kBoard, "p" + std::to_string(player)}));
                    if (rank < 0) {
                        ++errors;
                        continue;
                    }
                    redis.Ask(Command({"ZREVRANGE", kBoard, std::to_string(std::max(0L, rank - 2)),
                                       std::to_string(rank + 2), "WITHSCORES"}));
                    latencies[static_cast<std::size_t>(c)].push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - before).count());
                }
            } catch (const std::exception& error) {
                std::cerr << "redis: " << error.what() << "\n";
                ++errors;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (const auto& some : latencies) all.insert(all.end(), some.begin(), some.end());
    PrintRun("redis around (ZREVRANK + ZREVRANGE)", all, elapsed, connections, errors);
    return errors == 0 ? 0 : 1;
}

}  // namespace zorblent::server::load
