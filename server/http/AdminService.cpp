/*
 * Answers the health and metrics routes through the two functions given at construction; Handle
 * checks path and method itself, without relying on what Plan returned.
 */
#include "server/http/AdminService.h"

namespace zorblent::server {

AdminService::AdminService(std::function<bool()> databaseAnswers, std::function<void(std::string&)> metrics)
    : m_databaseAnswers(std::move(databaseAnswers)), m_metrics(std::move(metrics)) {}

// The label depends on the method too: POST /healthz is "other" here, although Handle knows the
// path.
RoutePlan AdminService::Plan(std::string_view method, std::string_view path) const {
    if (method == "GET" && path == "/healthz") return {"GET /healthz", 0, false};
    if (method == "GET" && path == "/metrics") return {"GET /metrics", 0, false};
    return {"other", 0, false};
}

HttpResponse AdminService::Handle(HttpRequest request) {
    // The path is judged before the method, so POST /metrics gets 405 but POST /x gets 404.
    const bool known = request.path == "/healthz" || request.path == "/metrics";
    if (!known) return JsonError(404, "unknown route (the admin address serves /healthz and /metrics)");
    if (request.method != "GET") return JsonError(405, "method " + request.method + " is not allowed here");
    if (request.path == "/healthz") {
        bool answers = false;
        try {
            answers = m_databaseAnswers();
        } catch (const std::exception&) {
            answers = false;
        }
        if (!answers) return JsonError(503, "the score database does not answer");
        HttpResponse ok;
        ok.body = R"({"status": "ok"})";
        return ok;
    }
    HttpResponse response;
    response.contentType = "text/plain; version=0.0.4; charset=utf-8";
    m_metrics(response.body);
    return response;
}

}  // namespace zorblent::server
