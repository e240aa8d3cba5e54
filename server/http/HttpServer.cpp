#include "server/http/HttpServer.h"

#include <sys/socket.h>

#include "server/Limits.h"
#include "server/base/BoundedTaskQueue.h"
#include "server/http/ClientAddress.h"
#include "server/http/Cors.h"

namespace zorblent::server {
namespace {

void Write(httplib::Response& res, const ApiResponse& answer) {
    res.status = answer.status;
    if (answer.retryAfterSeconds > 0) res.set_header("Retry-After", std::to_string(answer.retryAfterSeconds));
    if (answer.octets) {
        res.set_content(*answer.octets, "application/octet-stream");
    } else {
        res.set_content(answer.body.dump(), "application/json");
    }
}

std::string StatusText(int status) {
    switch (status) {
        case 400:
            return "the request is malformed";
        case 404:
            return "unknown route";
        case 405:
            return "method not allowed";
        case 408:
            return "the request took too long to arrive";
        case 413:
            return "the body is larger than " + std::to_string(kMaxReportBodyBytes) + " bytes";
        case 414:
            return "the address is too long";
        default:
            return "the request was refused (HTTP " + std::to_string(status) + ")";
    }
}

// httplib's connection pool, bounded.
class HttpTaskQueue final : public httplib::TaskQueue {
public:
    HttpTaskQueue(std::size_t threads, std::size_t queued) : m_queue(threads, queued) {}
    void enqueue(std::function<void()> task) override { m_queue.Enqueue(std::move(task)); }
    void shutdown() override { m_queue.Shutdown(); }

private:
    BoundedTaskQueue m_queue;
};

}  // namespace

HttpServer::HttpServer(Api& api, HttpLimits limits) : m_api(api) {
    const std::size_t threads = std::max<std::size_t>(1, limits.threads);
    const std::size_t queued = limits.maxConnections > threads ? limits.maxConnections - threads : 1;
    m_server.new_task_queue = [threads, queued] { return new HttpTaskQueue(threads, queued); };
    // The largest body of any route (a report's, with its replay): refused before it is read. The
    // API holds every other route to its own smaller limit.
    m_server.set_payload_max_length(kMaxReportBodyBytes);
    m_server.set_read_timeout(limits.readTimeoutSeconds, 0);
    m_server.set_write_timeout(limits.writeTimeoutSeconds, 0);
    m_server.set_keep_alive_timeout(limits.keepAliveSeconds);
    m_server.set_keep_alive_max_count(1000);
    // Answers are one small write each: waiting to merge them with the next only adds latency.
    m_server.set_tcp_nodelay(true);
    m_server.set_socket_options([this](socket_t socket) {
        httplib::default_socket_options(socket);
        m_listenSocket = socket;
    });

    auto handler = [this, proxy = limits.trustedProxy](const httplib::Request& req, httplib::Response& res) {
        ApiRequest request{req.method, req.path,
                           {},         req.get_header_value("Authorization"),
                           req.body,   ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"), proxy)};
        for (const auto& [name, value] : req.params) request.query.emplace(name, value);
        Write(res, m_api.Handle(request));
    };
    const std::string everything = R"(/.*)";
    m_server.Get(everything, handler);
    m_server.Post(everything, handler);
    m_server.Put(everything, handler);
    m_server.Delete(everything, handler);
    m_server.Patch(everything, handler);
    AllowOtherOrigins(m_server);
    m_server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) Write(res, ErrorResponse(res.status, StatusText(res.status)));
    });
    m_server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Write(res, ErrorResponse(500, "internal error"));
    });
}

int HttpServer::Bind(const std::string& host, int port) {
    const int bound = port == 0 ? m_server.bind_to_any_port(host) : m_server.bind_to_port(host, port) ? port : -1;
    // The library listens with a backlog of 5, so a burst of new clients has its connections dropped
    // and retried a second later. Listening again on the bound socket raises the backlog; the cap
    // on connections being served stays with the task queue.
    if (bound > 0 && m_listenSocket >= 0) ::listen(m_listenSocket, kListenBacklog);
    return bound;
}

bool HttpServer::Serve() {
    return m_server.listen_after_bind();
}

bool HttpServer::Running() const {
    return m_server.is_running();
}

void HttpServer::Stop() {
    m_server.stop();
}

}  // namespace zorblent::server
