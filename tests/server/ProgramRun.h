// The built zorblent-server run to its exit, for tests of what makes it refuse to start.
#pragma once

#include <string>
#include <vector>

namespace zorblent::server::test {

struct ProgramExit {
    int status = -1;     // the exit status; -1 when it was still running at the deadline (then killed)
    std::string output;  // what it wrote on both streams
};

// Runs the program with `args`, for at most `seconds`.
ProgramExit RunServerProgram(const std::vector<std::string>& args, int seconds);

}  // namespace zorblent::server::test
