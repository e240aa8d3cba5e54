/*
 * Passes requests from the caller to one worker thread and replies back, through two containers
 * guarded by m_lock. Send queues a request and wakes the worker, Work carries out one exchange at
 * a time, and TakeReplies hands over what has gathered. On destruction the queued requests are
 * dropped without a reply, and the join waits for an exchange already under way.
 */
#include "hosts/desktop/HttplibTransport.h"

#include <httplib.h>

#include <memory>

namespace zorblent {

namespace {

constexpr std::string_view kScheme = "http://";

}  // namespace

bool HttplibTransport::Usable(const std::string& address, std::string* error) {
    if (!address.starts_with(kScheme) || address.size() == kScheme.size()) {
        *error = "\"" + address + "\": this build reaches a score server over plain http:// only";
        return false;
    }
    return true;
}

HttplibTransport::HttplibTransport(std::string address) {
    const std::size_t slash = address.find('/', kScheme.size());
    m_origin = address.substr(0, slash);
    if (slash != std::string::npos) m_prefix = address.substr(slash);
    while (!m_prefix.empty() && m_prefix.back() == '/') m_prefix.pop_back();
    m_replies.reserve(16);
    // Started last, because Work reads m_origin at once and without the lock.
    m_worker = std::thread([this] { Work(); });
}

HttplibTransport::~HttplibTransport() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
        m_requests.clear();
    }
    m_wake.notify_all();
    m_worker.join();
}

void HttplibTransport::Send(HttpRequest request) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_requests.push_back(std::move(request));
    }
    m_wake.notify_one();
}

void HttplibTransport::TakeReplies(std::vector<HttpReply>* out) {
    out->clear();
    std::lock_guard<std::mutex> hold(m_lock);
    // The swap leaves the caller's emptied vector behind for the next replies, so its storage is
    // reused and the lock is held only briefly.
    if (!m_replies.empty()) out->swap(m_replies);
}

void HttplibTransport::Work() {
    // One client for the thread's life keeps the connection alive between requests.
    httplib::Client client(m_origin);
    client.set_connection_timeout(kConnectSeconds, 0);
    client.set_read_timeout(kTransferSeconds, 0);
    client.set_write_timeout(kTransferSeconds, 0);
    client.set_keep_alive(true);
    std::unique_lock<std::mutex> hold(m_lock);
    while (true) {
        // The condition is tested before sleeping as well as after waking, so a request queued
        // while the worker was busy is not missed.
        m_wake.wait(hold, [this] { return m_stopping || !m_requests.empty(); });
        if (m_stopping) return;
        HttpRequest request = std::move(m_requests.front());
        m_requests.pop_front();
        // The lock is released for the network exchange; otherwise Send and TakeReplies would
        // block the calling thread for as long as the server takes.
        hold.unlock();
        HttpReply reply = Exchange(client, request);
        hold.lock();
        m_replies.push_back(std::move(reply));
    }
}

HttpReply HttplibTransport::Exchange(httplib::Client& client, const HttpRequest& request) {
    httplib::Headers headers;
    if (!request.token.empty()) headers.emplace("Authorization", "Bearer " + request.token);
    const std::string path = m_prefix + request.path;
    httplib::Result result = request.method == "GET"   ? client.Get(path, headers)
                             : request.method == "PUT" ? client.Put(path, headers, request.body, "application/json")
                                                       : client.Post(path, headers, request.body, "application/json");
    HttpReply reply;
    reply.id = request.id;
    // Without a result, as after a failed connection or a timeout, the reply keeps its initial
    // status and body but still carries the request's id.
    if (result) {
        reply.status = result->status;
        reply.body = result->body;
    }
    return reply;
}

}  // namespace zorblent
