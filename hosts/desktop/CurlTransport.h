// The desktop's transport to the score server: one worker thread driving libcurl's multi
// interface, a few requests at a time over kept-alive connections. Replies wait in a list under a
// lock until the main thread takes them between frames; the lock is never held across the network.
//
// What it takes from the network is bounded: https with the server's certificate verified against
// the system's CA store (plain http to this machine's loopback only), a total deadline per request,
// answers cut off past their cap (the transfer is abandoned, a reply of status 0), no redirect
// followed, no compressed answers. Closing it abandons what is in flight: the worker is woken at
// once and returns without waiting for any answer.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/services/online/HttpTransport.h"
#include "engine/services/online/ServerAddress.h"

namespace zorblent {

struct CurlTransportOptions {
    // A PEM file of the only certificates trusted, in place of the system's store (a server with a
    // certificate of its own making, as the tests have); empty: the system's store.
    std::string trustFile;
    double deadlineSeconds = kRequestDeadlineSeconds;
};

class CurlTransport final : public HttpTransport {
public:
    static constexpr long kConnectMilliseconds = 5000;
    static constexpr int kMostTransfersAtOnce = 4;

    // The transport to `address` (see ServerAddress.h), or nothing with `error` naming why it is
    // refused.
    static std::unique_ptr<CurlTransport> Open(std::string_view address, std::string* error,
                                               CurlTransportOptions options = {});
    ~CurlTransport() override;

    void Send(HttpRequest request) override;
    void TakeReplies(std::vector<HttpReply>* out) override;
    bool Verified() const override { return true; }  // https verified, or loopback: nothing else is taken

private:
    struct Multi;
    CurlTransport(ServerAddress address, CurlTransportOptions options);
    void Work();

    const ServerAddress m_address;
    const CurlTransportOptions m_options;
    std::unique_ptr<Multi> m_multi;
    std::mutex m_lock;
    std::deque<HttpRequest> m_requests;
    std::vector<HttpReply> m_replies;
    bool m_stopping = false;
    std::thread m_worker;
};

}  // namespace zorblent
