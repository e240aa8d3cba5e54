// How the online client reaches the score server: requests go out and their replies come back
// later, taken on the main thread between frames. What carries them is the host's: a worker
// thread with an HTTP client on the desktop, the browser's fetch on the web, a script in tests.
// A transport may finish a request on any thread; TakeReplies is the one place where replies
// cross over to the main thread, and it allocates nothing when none has arrived.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorblent {

struct HttpRequest {
    std::uint64_t id = 0;  // the client's, handed back with the reply
    std::string method;    // "GET", "POST", "PUT"
    std::string path;      // "/v1/devices", with its query
    std::string body;      // JSON; empty for none
    std::string token;     // sent as "Authorization: Bearer TOKEN" when not empty
};

struct HttpReply {
    std::uint64_t id = 0;
    int status = 0;  // the HTTP status; 0 when no answer came (no connection, a timeout)
    std::string body;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Starts the request; its reply comes through TakeReplies, exactly once.
    virtual void Send(HttpRequest request) = 0;
    // Main thread: moves the replies that have arrived into `out` (emptied first).
    virtual void TakeReplies(std::vector<HttpReply>* out) = 0;
};

}  // namespace zorblent
