/*
 * Runs the server program as a child with both its streams on one pipe, gathers the output until
 * the streams close or the time is up, then collects the exit status or kills the child.
 */
#include "tests/server/ProgramRun.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace zorblent::server::test {

ProgramExit RunServerProgram(const std::vector<std::string>& args, int seconds) {
    ProgramExit result;
    int out[2];
    if (pipe(out) != 0) return result;
    std::vector<std::string> argv = {ZORBLENT_SERVER_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> pointers;
        for (auto& arg : argv) pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        execv(pointers[0], pointers.data());
        // Reached only when execv fails; _exit ends the child without running the exit handlers it
        // copied from the test program.
        _exit(127);
    }
    // While the parent held this end open, read would not report the end of the output.
    close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    bool closed = false;  // the program closed its streams: it is ending
    while (!closed && std::chrono::steady_clock::now() < deadline) {
        pollfd fd{out[0], POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            closed = true;
        else
            result.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(out[0]);
    int status = 0;
    pid_t ended = waitpid(pid, &status, WNOHANG);
    for (int wait = 0; closed && ended == 0 && wait < 100; ++wait) {
        usleep(20000);
        ended = waitpid(pid, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return result;
    }
    // A program ended by a signal gives 128 plus its number, as in a shell: SIGTERM, 15, gives
    // 143.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace zorblent::server::test
