/*
 * Runs the server as a child through fork and execv, with its standard output led into a pipe that
 * the constructor reads until the announced port turns up. Kill and the destructor share one path,
 * which clears the pid, so ending the child twice does no harm.
 */
#include "tests/server/ServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>

namespace zorblent::server::test {

ServerProcess::ServerProcess(const std::string& target, const std::vector<std::string>& extra) {
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> args = {ZORBLENT_SERVER_PROGRAM, "--db", target, "--listen", "127.0.0.1:0"};
    args.insert(args.end(), extra.begin(), extra.end());
    m_pid = fork();
    if (m_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent must drop its own write end, or read would not see the end of the output when the
    // child exits early.
    close(out[1]);
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    std::smatch match;
    while (std::chrono::steady_clock::now() < deadline && !std::regex_search(said, match, listening)) {
        pollfd fd{out[0], POLLIN, 0};
        // Waiting in steps of 100 ms lets the loop look at the deadline again while the child is
        // silent.
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        said.append(buffer, static_cast<std::size_t>(got));
    }
    if (std::regex_search(said, match, listening)) m_port = std::stoi(match[1]);
    close(out[0]);
}

ServerProcess::~ServerProcess() {
    Kill();
}

void ServerProcess::Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

}  // namespace zorblent::server::test
