/*
 * Looks up request headers, builds JSON refusals and gives services an empty default for their
 * common fields.
 */
#include "server/http/HttpMessage.h"

#include <nlohmann/json.hpp>

namespace zorblent::server {

std::string_view HttpRequest::Header(std::string_view name) const {
    for (const auto& [field, value] : headers) {
        // The match is exact, so asking for "Authorization" would miss the lower-case field.
        if (field == name) return value;
    }
    return {};
}

HttpResponse JsonError(int status, std::string_view message) {
    HttpResponse response;
    response.status = status;
    // Invalid UTF-8 in `message` is replaced instead of making dump throw.
    response.body = nlohmann::json{{"error", message}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return response;
}

const std::vector<std::pair<std::string, std::string>>& HttpService::EveryAnswer() const {
    static const std::vector<std::pair<std::string, std::string>> none;
    return none;
}

}  // namespace zorblent::server
