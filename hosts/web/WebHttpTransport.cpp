/*
 * Send starts a browser fetch and returns at once. The outcome, answer or failure, is copied into
 * the wasm heap and handed to zorblent_http_reply, which queues it until TakeReplies. The raw
 * transport pointer travels through JavaScript, so the object must outlive its requests. Replies
 * may come in another order than the requests; the id pairs them.
 */
#include "hosts/web/WebHttpTransport.h"

#include <emscripten.h>

#include <cstdlib>

namespace zorblent {

namespace {

// The body below is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, zorblent_fetch, (void* transport, double id, const char* method, const char* url, const char* token,
                             const char* body, int bodyLength, int mostWaitSeconds), {
    const headers = {};
    const bearer = UTF8ToString(token);
    if (bearer) headers["Authorization"] = "Bearer " + bearer;
    const init = {method: UTF8ToString(method), headers: headers, cache: "no-store", credentials: "omit"};
    if (bodyLength > 0) {
        headers["Content-Type"] = "application/json";
        // Copied into a JavaScript string before the call returns, so Send's local strings may go
        // while the fetch runs.
        init.body = UTF8ToString(body, bodyLength);
    }
    const abort = new AbortController();
    init.signal = abort.signal;
    const timer = setTimeout(function () { abort.abort(); }, mostWaitSeconds * 1000);
    const done = function (status, bytes) {
        // Runs only once the whole body is in, so the time limit covers the download too.
        clearTimeout(timer);
        const at = bytes.length > 0 ? _malloc(bytes.length) : 0;
        if (at) HEAPU8.set(bytes, at);
        _zorblent_http_reply(transport, id, status, at, bytes.length);
    };
    fetch(UTF8ToString(url), init)
        .then(function (answer) {
            // An HTTP error such as 404 also comes this way with its own status; a network failure
            // or an abort ends in the catch as 0.
            return answer.arrayBuffer().then(function (buffer) { done(answer.status, new Uint8Array(buffer)); });
        })
        .catch(function () { done(0, new Uint8Array(0)); });
});
// clang-format on

}  // namespace

WebHttpTransport::WebHttpTransport(std::string address) : m_address(std::move(address)) {
    while (!m_address.empty() && m_address.back() == '/') m_address.pop_back();
    m_replies.reserve(16);
}

void WebHttpTransport::Send(HttpRequest request) {
    const std::string url = m_address + request.path;
    zorblent_fetch(this, static_cast<double>(request.id), request.method.c_str(), url.c_str(), request.token.c_str(),
                   request.body.c_str(), static_cast<int>(request.body.size()), kMostWaitSeconds);
}

void WebHttpTransport::TakeReplies(std::vector<HttpReply>* out) {
    out->clear();
    // The caller's list, emptied first, becomes the buffer for the next replies, so nothing is
    // copied or delivered twice.
    if (!m_replies.empty()) out->swap(m_replies);
}

}  // namespace zorblent

extern "C" EMSCRIPTEN_KEEPALIVE void zorblent_http_reply(void* transport, double id, int status, char* body, int size) {
    zorblent::HttpReply reply;
    reply.id = static_cast<std::uint64_t>(id);
    reply.status = status;
    if (body != nullptr) reply.body.assign(body, static_cast<std::size_t>(size));
    std::free(body);
    static_cast<zorblent::WebHttpTransport*>(transport)->Arrived(std::move(reply));
}
