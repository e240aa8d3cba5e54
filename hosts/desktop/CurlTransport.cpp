#include "hosts/desktop/CurlTransport.h"

#include <curl/curl.h>
#include <pthread.h>

#include <array>
#include <cmath>
#include <csignal>
#include <map>
#include <mutex>

namespace zorblent {

namespace {

// One request on its way: what libcurl reads and writes while it is, owned by the worker.
struct Transfer {
    std::uint64_t id = 0;
    std::string body;  // the request's, read by libcurl as it sends
    curl_slist* headers = nullptr;
    std::size_t mostReplyBytes = 0;
    std::string reply;
    bool tooBig = false;
    std::array<char, CURL_ERROR_SIZE> error{};
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > transfer->mostReplyBytes - transfer->reply.size()) {
        // Any count other than the one given abandons the transfer.
        transfer->tooBig = true;
        return 0;
    }
    transfer->reply.append(data, bytes);
    return bytes;
}

// libcurl's global set-up, once per process before the first handle.
void InitialiseCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlTransport::Multi {
    CURLM* handle = curl_multi_init();
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    ~Multi() {
        for (auto& [easy, transfer] : transfers) {
            curl_multi_remove_handle(handle, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(transfer->headers);
        }
        curl_multi_cleanup(handle);
    }
};

std::unique_ptr<CurlTransport> CurlTransport::Open(std::string_view address, std::string* error,
                                                   CurlTransportOptions options) {
    std::optional<ServerAddress> parsed = ParseServerAddress(address, error);
    if (!parsed) return nullptr;
    InitialiseCurl();
    return std::unique_ptr<CurlTransport>(new CurlTransport(std::move(*parsed), std::move(options)));
}

CurlTransport::CurlTransport(ServerAddress address, CurlTransportOptions options)
    : m_address(std::move(address)), m_options(std::move(options)), m_multi(std::make_unique<Multi>()) {
    m_replies.reserve(16);
    m_worker = std::thread([this] { Work(); });
}

CurlTransport::~CurlTransport() {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
    }
    curl_multi_wakeup(m_multi->handle);
    m_worker.join();
}

void CurlTransport::Send(HttpRequest request) {
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_requests.push_back(std::move(request));
    }
    curl_multi_wakeup(m_multi->handle);
}

void CurlTransport::TakeReplies(std::vector<HttpReply>* out) {
    out->clear();
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_replies.empty()) out->swap(m_replies);
}

namespace {

CURL* StartTransfer(const ServerAddress& address, const CurlTransportOptions& options, HttpRequest& request,
                    Transfer* transfer) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return nullptr;
    transfer->id = request.id;
    transfer->body = std::move(request.body);
    transfer->mostReplyBytes = request.mostReplyBytes;
    const std::string url = address.origin + address.prefix + request.path;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error.data());
    // The one scheme of the address, on every hop: no downgrade, no other protocol, no redirect.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, address.secure ? "https" : "http");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.trustFile.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, options.trustFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    // The machine's own server is never reached through a proxy the environment names.
    if (!address.secure) curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // An address still being looked up is abandoned at once when the transport closes.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, CurlTransport::kConnectMilliseconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::lround(options.deadlineSeconds * 1000.0));
    // An answer announcing more than the cap is refused before its body; one that does not say is
    // cut off by Collect.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.mostReplyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "zorblent");

    curl_slist*& headers = transfer->headers;
    headers = curl_slist_append(headers, "Accept: application/json");
    headers = curl_slist_append(headers, "Expect:");  // the body goes at once, not after a "100 Continue"
    if (!request.token.empty())
        headers = curl_slist_append(headers, ("Authorization: Bearer " + request.token).c_str());
    if (request.method != "GET") {
        headers = curl_slist_append(headers, "Content-Type: application/json");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
        if (request.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    return easy;
}

HttpReply FinishTransfer(CURL* easy, CURLcode result, Transfer& transfer, double deadlineSeconds) {
    HttpReply reply;
    reply.id = transfer.id;
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        reply.status = static_cast<int>(status);
        reply.body = std::move(transfer.reply);
        return reply;
    }
    if (transfer.tooBig || result == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "the answer was over " + std::to_string(transfer.mostReplyBytes) + " bytes";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        reply.error = "no whole answer within " + std::to_string(std::lround(deadlineSeconds)) + " s";
    } else {
        reply.error = transfer.error[0] != '\0' ? std::string(transfer.error.data()) : curl_easy_strerror(result);
    }
    return reply;
}

}  // namespace

void CurlTransport::Work() {
    // A write to a connection the server has closed raises SIGPIPE in the thread that wrote, which
    // would end the game: blocked here, it is never delivered and the write fails instead. (libcurl
    // leaves signals alone, as it must in a program with threads.)
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    Multi& multi = *m_multi;
    std::vector<HttpRequest> starting;
    std::vector<HttpReply> finished;
    while (true) {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_stopping) return;  // what is in flight is abandoned as `multi` goes
            for (auto& reply : finished) m_replies.push_back(std::move(reply));
            while (!m_requests.empty() &&
                   multi.transfers.size() + starting.size() < static_cast<std::size_t>(kMostTransfersAtOnce)) {
                starting.push_back(std::move(m_requests.front()));
                m_requests.pop_front();
            }
        }
        finished.clear();
        for (HttpRequest& request : starting) {
            auto transfer = std::make_unique<Transfer>();
            CURL* easy = StartTransfer(m_address, m_options, request, transfer.get());
            if (easy == nullptr || curl_multi_add_handle(multi.handle, easy) != CURLM_OK) {
                if (easy != nullptr) curl_easy_cleanup(easy);
                curl_slist_free_all(transfer->headers);
                finished.push_back(HttpReply{request.id, 0, {}, "the HTTP library could not start the request"});
                continue;
            }
            multi.transfers.emplace(easy, std::move(transfer));
        }
        starting.clear();
        if (!finished.empty()) continue;

        int running = 0;
        curl_multi_perform(multi.handle, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.handle, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const auto it = multi.transfers.find(easy);
            finished.push_back(FinishTransfer(easy, message->data.result, *it->second, m_options.deadlineSeconds));
            curl_multi_remove_handle(multi.handle, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(it->second->headers);
            multi.transfers.erase(it);
        }
        if (!finished.empty()) continue;
        // Until a socket is ready, a timer of libcurl's is due, a request comes or the transport
        // closes (both wake it).
        curl_multi_poll(multi.handle, nullptr, 0, 1000, nullptr);
    }
}

}  // namespace zorblent
