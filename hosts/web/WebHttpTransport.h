// The web's transport to the score server: the browser's fetch, from the page's own thread, with
// the same bounds as the desktop's: a total deadline per request (its AbortController), an answer
// read no further than its cap (abandoned past it, and refused at once when its length says so),
// and no redirect followed. Replies come back through the page's event loop, between frames, and
// wait in a list until the online client takes them. The server answers pages of other origins
// (it sends the CORS headers), so the page and the server may live on different hosts.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/online/HttpTransport.h"
#include "engine/services/online/ServerAddress.h"

namespace zorblent {

class WebHttpTransport final : public HttpTransport {
public:
    // Why a fetch brought no answer, as the page's JavaScript tells it.
    enum Failure { kNoConnection = 1, kTooBig = 2, kTimedOut = 3, kRedirected = 4 };

    // The transport to `address` (see ServerAddress.h), or nothing with `error` naming why it is
    // refused. Lives as long as the page.
    static std::unique_ptr<WebHttpTransport> Open(std::string_view address, std::string* error);

    void Send(HttpRequest request) override;
    void TakeReplies(std::vector<HttpReply>* out) override;
    bool Verified() const override { return true; }  // https (the browser verifies it), or loopback

    // The page's answer to a request (called from JavaScript).
    void Arrived(HttpReply reply) { m_replies.push_back(std::move(reply)); }

private:
    explicit WebHttpTransport(ServerAddress address) : m_address(std::move(address)) { m_replies.reserve(16); }

    ServerAddress m_address;
    std::vector<HttpReply> m_replies;
};

}  // namespace zorblent
