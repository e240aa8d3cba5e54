// The built zorblent-server run as a child process on a free loopback port, for tests that kill it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zorblent::server::test {

class ServerProcess {
public:
    // Starts the program with `--db target --listen 127.0.0.1:0` and `extra`, and waits (at most
    // ten seconds) for it to say which port it took. port() is -1 when it did not.
    ServerProcess(const std::string& target, const std::vector<std::string>& extra);
    ~ServerProcess();  // kills it if it still runs
    int port() const { return m_port; }
    void Kill();  // SIGKILL, and reaps it

private:
    pid_t m_pid = -1;
    int m_port = -1;
};

}  // namespace zorblent::server::test
