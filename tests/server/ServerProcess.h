// The built zorblent-server run as a child process on a free loopback port, for tests that kill it,
// stop it with SIGTERM or read its log, or run it to its exit.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zorblent::server::test {

class ServerProcess {
public:
    // Starts the program with `--db target --listen 127.0.0.1:0` and `extra`, and waits (at most
    // ten seconds) for it to say which port it took (and its admin port, when `extra` asks for
    // one). port() is -1 when it did not. With a `logFile`, its standard error goes there.
    ServerProcess(const std::string& target, const std::vector<std::string>& extra, const std::string& logFile = "");
    ~ServerProcess();  // kills it if it still runs
    int port() const { return m_port; }
    int adminPort() const { return m_adminPort; }
    void Kill();       // SIGKILL, and reaps it
    void Terminate();  // SIGTERM; WaitForExit reaps it
    // Its exit status once it has exited within `seconds`; -1 when it still runs then (it is left
    // running), -2 when it was killed by a signal.
    int WaitForExit(double seconds);

private:
    pid_t m_pid = -1;
    int m_port = -1;
    int m_adminPort = -1;
};

struct ProgramExit {
    int status = -1;     // the exit status; -1 when it was still running at the deadline (then killed)
    std::string output;  // what it wrote on both streams
};

// Runs the program with `args` to its exit, for at most `seconds`: for what makes it refuse to start.
ProgramExit RunServerProgram(const std::vector<std::string>& args, int seconds);

}  // namespace zorblent::server::test
