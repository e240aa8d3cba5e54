// How the online client reaches the score server: requests go out and their replies come back
// later, taken on the main thread between frames. What carries them is the host's: a worker
// thread with an HTTP client on the desktop, the browser's fetch on the web, a script in tests.
// A transport may finish a request on any thread; TakeReplies is the one place where replies
// cross over to the main thread, and it allocates nothing when none has arrived.
//
// Nothing the network sends may cost the game more than a bounded answer: every request has a
// total deadline and a cap on its answer's size, past which the transfer is abandoned (a reply of
// status 0), and redirects are never followed (the server's API has none; a 3xx is a proxy's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zorblent {

// The longest a request may take from its start to its answer's last byte.
constexpr double kRequestDeadlineSeconds = 15.0;
// The largest answers taken: the API's JSON answers are a few kilobytes (a board of 100 rows is
// about 20 KB); a downloaded replay, at most what the server takes in a report.
constexpr std::size_t kMostJsonReplyBytes = 64 * 1024;
constexpr std::size_t kMostReplayReplyBytes = 1024 * 1024;

struct HttpRequest {
    std::uint64_t id = 0;  // the client's, handed back with the reply
    std::string method;    // "GET", "POST", "PUT"
    std::string path;      // "/v1/devices", with its query
    std::string body;      // JSON; empty for none
    std::string token;     // sent as "Authorization: Bearer TOKEN" when not empty
    std::size_t mostReplyBytes = kMostJsonReplyBytes;
};

struct HttpReply {
    std::uint64_t id = 0;
    int status = 0;  // the HTTP status; 0 when no answer came (no connection, a timeout, too big)
    std::string body;
    std::string error = {};  // why no answer came, for the player's log; empty with an answer
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Starts the request; its reply comes through TakeReplies, exactly once (none once the
    // transport is gone). Never waits on the network.
    virtual void Send(HttpRequest request) = 0;
    // Main thread: moves the replies that have arrived into `out` (emptied first). Never waits on
    // the network.
    virtual void TakeReplies(std::vector<HttpReply>* out) = 0;
    // True when the answers come over a connection nobody on the path can forge: https with the
    // server's certificate verified, or the machine's own loopback. The client acts on what only
    // the server may say (that it does not know the device's account) only over such a one.
    virtual bool Verified() const = 0;
};

}  // namespace zorblent
