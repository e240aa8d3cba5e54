// The operator's routes, served on an address of their own (--admin-listen) so that they are never
// exposed with the API: GET /healthz, 200 when the database answers and 503 when it does not (for
// a load balancer's health check), and GET /metrics in the Prometheus text format.
#pragma once

#include <functional>
#include <string>

#include "server/http/HttpMessage.h"

namespace zorblent::server {

class AdminService final : public HttpService {
public:
    // `databaseAnswers` asks the database something small: false, or a throw, when it cannot.
    // `metrics` appends the metrics text.
    AdminService(std::function<bool()> databaseAnswers, std::function<void(std::string&)> metrics);
    RoutePlan Plan(std::string_view method, std::string_view path) const override;
    HttpResponse Handle(HttpRequest request) override;

private:
    std::function<bool()> m_databaseAnswers;
    std::function<void(std::string&)> m_metrics;
};

}  // namespace zorblent::server
