#include "tests/server/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <thread>

namespace zorblent::server::test {

ServerProcess::ServerProcess(const std::string& target, const std::vector<std::string>& extra,
                             const std::string& logFile) {
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> args = {ZORBLENT_SERVER_PROGRAM, "--db", target, "--listen", "127.0.0.1:0"};
    args.insert(args.end(), extra.begin(), extra.end());
    const bool wantsAdmin = std::find(extra.begin(), extra.end(), "--admin-listen") != extra.end();
    m_pid = fork();
    if (m_pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (!logFile.empty()) {
            const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (log >= 0) dup2(log, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    const std::regex admin("admin on 127\\.0\\.0\\.1:([0-9]+)");
    std::smatch match;
    auto done = [&] { return std::regex_search(said, listening) && (!wantsAdmin || std::regex_search(said, admin)); };
    while (std::chrono::steady_clock::now() < deadline && !done()) {
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) break;
        said.append(buffer, static_cast<std::size_t>(got));
    }
    if (std::regex_search(said, match, listening)) m_port = std::stoi(match[1]);
    if (std::regex_search(said, match, admin)) m_adminPort = std::stoi(match[1]);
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

void ServerProcess::Terminate() {
    if (m_pid > 0) ::kill(m_pid, SIGTERM);
}

int ServerProcess::WaitForExit(double seconds) {
    if (m_pid <= 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace zorblent::server::test
