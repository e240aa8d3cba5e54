// The web's transport to the score server: the browser's fetch, from the page's own thread, with
// a bounded wait. Replies come back through the page's event loop, between frames, and wait in a
// list until the online client takes them. The server answers pages of other origins (it sends
// the CORS headers), so the page and the server may live on different hosts.
#pragma once

#include <string>
#include <vector>

#include "engine/services/online/HttpTransport.h"

namespace zorblent {

class WebHttpTransport final : public HttpTransport {
public:
    // Seconds before a request without an answer is given up (a reply of status 0).
    static constexpr int kMostWaitSeconds = 15;

    // `address` is "http(s)://HOST[:PORT][/PREFIX]"; lives as long as the page.
    explicit WebHttpTransport(std::string address);

    void Send(HttpRequest request) override;
    void TakeReplies(std::vector<HttpReply>* out) override;

    // The page's answer to a request (called from JavaScript).
    void Arrived(HttpReply reply) { m_replies.push_back(std::move(reply)); }

private:
    std::string m_address;
    std::vector<HttpReply> m_replies;
};

}  // namespace zorblent
