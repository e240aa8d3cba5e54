// The desktop's transport to the score server: one worker thread with an HTTP/1.1 client that
// keeps its connection open, sending the requests in the order they came. Replies wait in a list
// under a lock until the main thread takes them between frames. Plain http only: this build has
// no TLS, so an https address is refused with a message, and the client falls back to the local
// services (a TLS-terminating proxy in front of the server serves a public one).
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/services/online/HttpTransport.h"

namespace httplib {
class Client;
}

namespace zorblent {

class HttplibTransport final : public HttpTransport {
public:
    // Seconds to wait for a connection, and for each read or write on it.
    static constexpr int kConnectSeconds = 3;
    static constexpr int kTransferSeconds = 10;

    // `address` is "http://HOST[:PORT][/PREFIX]"; nothing is sent until the first request.
    explicit HttplibTransport(std::string address);
    ~HttplibTransport() override;  // waits for the request being sent, at most its timeouts

    // False with `error` for an address this transport cannot reach (not plain http).
    static bool Usable(const std::string& address, std::string* error);

    void Send(HttpRequest request) override;
    void TakeReplies(std::vector<HttpReply>* out) override;

private:
    void Work();
    HttpReply Exchange(httplib::Client& client, const HttpRequest& request);

    std::string m_origin;  // "http://host:port"
    std::string m_prefix;  // a path the API sits under; "" for none
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<HttpRequest> m_requests;
    std::vector<HttpReply> m_replies;
    bool m_stopping = false;
    std::thread m_worker;
};

}  // namespace zorblent
