// The JSON API as the HTTP front serves it: the front's request made into the API's (the path, the
// query's parameters, the token, the client's address as ClientAddress tells it), the API's answer
// made into HTTP, and the preflight of pages of other origins.
#pragma once

#include <string>

#include "server/api/Api.h"
#include "server/http/HttpMessage.h"

namespace zorblent::server {

class ApiService final : public HttpService {
public:
    // `trustedProxy`: the load balancer's address, whose X-Forwarded-For is believed; empty: none.
    ApiService(Api& api, std::string trustedProxy);
    RoutePlan Plan(std::string_view method, std::string_view path) const override;
    HttpResponse Handle(HttpRequest request) override;
    const std::vector<std::pair<std::string, std::string>>& EveryAnswer() const override;

private:
    Api& m_api;
    std::string m_trustedProxy;
};

// The API's answer as HTTP: its JSON (or a replay's bytes) and its Retry-After.
HttpResponse ToHttp(const ApiResponse& answer);

}  // namespace zorblent::server
