// A listening TCP socket on 127.0.0.1 at a free port, for the tests' own servers.
#pragma once

namespace zorblent::test {

// The socket, with its port in `port`; -1 when none could be opened.
int ListenOnLoopback(int* port);

}  // namespace zorblent::test
