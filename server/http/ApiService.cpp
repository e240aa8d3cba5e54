/*
 * Adapts HTTP messages to the API and back. Plan looks only at the method and path, while Handle
 * fills an ApiRequest from the request, calls the Api and converts its answer with ToHttp. The Api
 * is held by reference, so it must outlive the service.
 */
#include "server/http/ApiService.h"

#include "server/api/Routes.h"
#include "server/http/ClientAddress.h"
#include "server/http/Cors.h"
#include "server/http/UrlDecoding.h"

namespace zorblent::server {

ApiService::ApiService(Api& api, std::string trustedProxy) : m_api(api), m_trustedProxy(std::move(trustedProxy)) {}

RoutePlan ApiService::Plan(std::string_view method, std::string_view path) const {
    if (method == "OPTIONS") return {"OPTIONS", 0, false};
    const Route route = FindRoute(method, path);
    return {route.name, route.bodyLimit, route.checksReplay};
}

HttpResponse ApiService::Handle(HttpRequest request) {
    if (request.method == "OPTIONS") return PreflightAnswer();
    ApiRequest api;
    api.method = std::move(request.method);
    api.path = std::move(request.path);
    api.query = QueryParameters(request.query);
    // Header returns a view into request.headers, which stays in place while method, path and body
    // are moved out.
    api.authorization = request.Header("authorization");
    api.body = std::move(request.body);
    api.remoteAddress = ClientAddress(request.peer, request.Header("x-forwarded-for"), m_trustedProxy);
    return ToHttp(m_api.Handle(api));
}

const std::vector<std::pair<std::string, std::string>>& ApiService::EveryAnswer() const {
    return OtherOriginsAllowed();
}

HttpResponse ToHttp(const ApiResponse& answer) {
    HttpResponse response;
    response.status = answer.status;
    if (answer.retryAfterSeconds > 0)
        response.headers.emplace_back("Retry-After", std::to_string(answer.retryAfterSeconds));
    // Octets win over the JSON body when both are set.
    if (answer.octets) {
        response.contentType = "application/octet-stream";
        response.body = *answer.octets;
    } else {
        // Bytes that are not valid UTF-8 become U+FFFD; the default handler would throw.
        response.body = answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return response;
}

}  // namespace zorblent::server
