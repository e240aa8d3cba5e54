/*
 * Carries requests from C++ to the browser's fetch and brings the answers back as HttpReply
 * values. Send starts zorblent_fetch with the transport's own pointer and the request's id; the
 * script then calls zorblent_http_reply once with both, and that appends the reply to the
 * transport's list through Arrived. TakeReplies hands the list over. The raw pointer crosses the
 * whole wait, so the transport has to outlive its outstanding requests.
 */
#include "hosts/web/WebHttpTransport.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>

namespace zorblent {

namespace {

// The body below is JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, zorblent_fetch, (void* transport, double id, const char* method, const char* url, const char* token,
                             const char* body, int bodyLength, int mostBytes, int deadlineMilliseconds), {
    const headers = {"Accept": "application/json"};
    const bearer = UTF8ToString(token);
    if (bearer) headers["Authorization"] = "Bearer " + bearer;
    const init = {method: UTF8ToString(method), headers: headers, cache: "no-store", credentials: "omit",
                  redirect: "manual"};
    if (bodyLength > 0) {
        headers["Content-Type"] = "application/json";
        init.body = UTF8ToString(body, bodyLength);
    }
    const abort = new AbortController();
    init.signal = abort.signal;
    let finished = false;
    let timedOut = false;
    const timer = setTimeout(function () { timedOut = true; abort.abort(); }, deadlineMilliseconds);
    // Exactly one answer per request, whatever comes after the first.
    const done = function (status, bytes, failure) {
        // A second call is normal: aborting in fail makes a pending read reject, and the catch
        // below then calls fail again. The first reason stands.
        if (finished) return;
        finished = true;
        clearTimeout(timer);
        // The copy on the C++ heap belongs to zorblent_http_reply from here on, which frees it. An
        // empty body allocates nothing and passes 0.
        const at = bytes.length > 0 ? _malloc(bytes.length) : 0;
        if (at) HEAPU8.set(bytes, at);
        _zorblent_http_reply(transport, id, status, at, bytes.length, failure, mostBytes);
    };
    const fail = function (failure) {
        abort.abort();
        done(0, new Uint8Array(0), failure);
    };
    fetch(UTF8ToString(url), init)
        .then(function (answer) {
            // With redirect set to "manual" the browser hides the redirect's status and gives 0,
            // so the answer's type is what tells it apart.
            if (answer.type === "opaqueredirect") return fail(4);
            // A missing length reads as null, which Number turns into 0, so such an answer passes
            // here and is held to the cap by the count below.
            if (Number(answer.headers.get("Content-Length")) > mostBytes) return fail(2);
            if (!answer.body) return done(answer.status, new Uint8Array(0), 0);
            const reader = answer.body.getReader();
            const parts = [];
            let size = 0;
            const read = function () {
                return reader.read().then(function (chunk) {
                    if (chunk.done) {
                        const all = new Uint8Array(size);
                        let at = 0;
                        parts.forEach(function (part) { all.set(part, at); at += part.length; });
                        return done(answer.status, all, 0);
                    }
                    size += chunk.value.length;
                    // Checked before the chunk is kept. With a cap of 1000, chunks of 600 and 400
                    // are accepted, while 600 and 401 give up with only 600 bytes stored.
                    if (size > mostBytes) return fail(2);
                    parts.push(chunk.value);
                    return read();
                });
            };
            // Returning the promise lets a read that fails halfway reach the same catch as a
            // failed connection.
            return read();
        })
        .catch(function () { fail(timedOut ? 3 : 1); });
});
// clang-format on

std::string FailureText(int failure, std::size_t mostBytes) {
    // The cases match the numbers the script passes to fail; 1 falls to the default.
    switch (failure) {
        case WebHttpTransport::kTooBig:
            return "the answer was over " + std::to_string(mostBytes) + " bytes";
        case WebHttpTransport::kTimedOut:
            return "no whole answer within " + std::to_string(std::lround(kRequestDeadlineSeconds)) + " s";
        case WebHttpTransport::kRedirected:
            return "a redirect, not followed";
        default:
            return "no connection";
    }
}

}  // namespace

std::unique_ptr<WebHttpTransport> WebHttpTransport::Open(std::string_view address, std::string* error) {
    std::optional<ServerAddress> parsed = ParseServerAddress(address, error);
    if (!parsed) return nullptr;
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<WebHttpTransport>(new WebHttpTransport(std::move(*parsed)));
}

void WebHttpTransport::Send(HttpRequest request) {
    const std::string url = m_address.origin + m_address.prefix + request.path;
    // The script copies the strings before this call returns, so url and request may end with the
    // function. The id travels as a double, exact up to 2^53.
    zorblent_fetch(this, static_cast<double>(request.id), request.method.c_str(), url.c_str(), request.token.c_str(),
                   request.body.c_str(), static_cast<int>(request.body.size()),
                   static_cast<int>(request.mostReplyBytes),
                   static_cast<int>(std::lround(kRequestDeadlineSeconds * 1000.0)));
}

void WebHttpTransport::TakeReplies(std::vector<HttpReply>* out) {
    out->clear();
    // Swapping leaves the caller's emptied vector here, so its storage serves the next replies.
    if (!m_replies.empty()) out->swap(m_replies);
}

}  // namespace zorblent

// Called from JavaScript by name: extern "C" keeps the name unmangled, and EMSCRIPTEN_KEEPALIVE
// keeps the linker from dropping a function no C++ calls.
extern "C" EMSCRIPTEN_KEEPALIVE void zorblent_http_reply(void* transport, double id, int status, char* body, int size,
                                                         int failure, int mostBytes) {
    zorblent::HttpReply reply;
    reply.id = static_cast<std::uint64_t>(id);
    reply.status = status;
    if (body != nullptr) reply.body.assign(body, static_cast<std::size_t>(size));
    if (failure != 0) reply.error = zorblent::FailureText(failure, static_cast<std::size_t>(mostBytes));
    std::free(body);
    static_cast<zorblent::WebHttpTransport*>(transport)->Arrived(std::move(reply));
}
