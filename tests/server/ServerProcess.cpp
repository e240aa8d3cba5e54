/*
 * Runs the server program as a child process and reads what it prints through a pipe. Both users
 * start it with Spawn and then read in slices of at most 100 ms, so that a silent program can't
 * hold them past their deadline. ServerProcess reads only until the ports are known and leaves the
 * child running; RunServerProgram reads until the streams close and then collects the exit status.
 * In ServerProcess, m_pid is above 0 as long as there is a child to signal or reap, and whichever
 * method reaps it sets it to -1.
 */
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
namespace {

// Starts the program with `args` and answers its pid (-1 on failure), with `out` the reading end of
// a pipe its standard output (and with `errorsToo` its standard error) goes to; else, with a
// `logFile`, its standard error goes there.
pid_t Spawn(const std::vector<std::string>& args, bool errorsToo, int& out, const std::string& logFile = "") {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    std::vector<std::string> argv = {ZORBLENT_SERVER_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        if (errorsToo) {
            dup2(pipeEnds[1], STDERR_FILENO);
        } else if (!logFile.empty()) {
            // Emptied on each start and readable by the owner alone; when it can't be opened,
            // standard error stays the one inherited from the test.
            const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (log >= 0) dup2(log, STDERR_FILENO);
        }
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        // execv wants an array of pointers ended by a null; the strings stay in `argv`, which must
        // live until the call.
        std::vector<char*> pointers;
        for (auto& arg : argv) pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        execv(pointers[0], pointers.data());
        // Reached only when execv failed. _exit leaves out the exit handlers and buffered output
        // copied from the test process, and the parent sees a child that ended with 127, not a
        // failed Spawn.
        _exit(127);
    }
    // While the parent held this writing end too, read would never report the end of the output.
    close(pipeEnds[1]);
    out = pipeEnds[0];
    return pid;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& target, const std::vector<std::string>& extra,
                             const std::string& logFile) {
    std::vector<std::string> args = {"--db", target, "--listen", "127.0.0.1:0"};
    args.insert(args.end(), extra.begin(), extra.end());
    const bool wantsAdmin = std::find(extra.begin(), extra.end(), "--admin-listen") != extra.end();
    int out = -1;
    m_pid = Spawn(args, false, out, logFile);
    if (m_pid <= 0) return;
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    const std::regex admin("admin on 127\\.0\\.0\\.1:([0-9]+)");
    std::smatch match;
    // Searches all the text so far, because the two announcements may come in different reads.
    auto done = [&] { return std::regex_search(said, listening) && (!wantsAdmin || std::regex_search(said, admin)); };
    while (std::chrono::steady_clock::now() < deadline && !done()) {
        pollfd fd{out, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t got = read(out, buffer, sizeof buffer);
        // The program closed its output before it named its ports; those not yet seen stay -1.
        if (got <= 0) break;
        said.append(buffer, static_cast<std::size_t>(got));
    }
    if (std::regex_search(said, match, listening)) m_port = std::stoi(match[1]);
    if (std::regex_search(said, match, admin)) m_adminPort = std::stoi(match[1]);
    close(out);
}

ServerProcess::~ServerProcess() {
    Kill();
}

void ServerProcess::Kill() {
    // kill(-1) would signal every process the user may signal, so a child that never started or
    // was already reaped must stop here.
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
        // WNOHANG answers 0 while the child runs. The child is looked at before the deadline is,
        // so even `seconds` of 0 finds one that has already ended.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        }
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ProgramExit RunServerProgram(const std::vector<std::string>& args, int seconds) {
    ProgramExit result;
    int out = -1;
    const pid_t pid = Spawn(args, true, out);
    if (pid <= 0) return result;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool closed = false;  // the program closed its streams: it is ending
    // Reading while the program runs also keeps it from blocking on a full pipe.
    while (!closed && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{out, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t got = read(out, buffer, sizeof buffer);
        if (got <= 0)
            closed = true;
        else
            result.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(out);
    int status = 0;
    pid_t ended = waitpid(pid, &status, WNOHANG);
    // The streams close slightly before the process can be reaped, so it gets up to 100 waits of
    // 20 ms, 2 s in all. After a missed deadline `closed` is false and there is no such grace.
    for (int wait = 0; closed && ended == 0 && wait < 100; ++wait) {
        usleep(20000);
        ended = waitpid(pid, &status, WNOHANG);
    }
    // Killed here, it keeps the status -1, but the output read so far is still returned.
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return result;
    }
    // A signal shows as 128 plus its number, so SIGTERM (15) gives 143, where WaitForExit would
    // answer -2.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace zorblent::server::test
