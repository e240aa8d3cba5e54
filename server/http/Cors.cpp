/*
 * Builds the fixed header fields that let pages of other origins pass a preflight and read
 * answers.
 */
#include "server/http/Cors.h"

namespace zorblent::server {

const std::vector<std::pair<std::string, std::string>>& OtherOriginsAllowed() {
    static const std::vector<std::pair<std::string, std::string>> fields = {{"Access-Control-Allow-Origin", "*"}};
    return fields;
}

HttpResponse PreflightAnswer() {
    HttpResponse response;
    response.status = 204;
    // A 204 has no body, so the default JSON content type is dropped.
    response.contentType.clear();
    // The allowed origin is not among these; OtherOriginsAllowed holds it.
    response.headers = {{"Access-Control-Allow-Methods", "GET, POST, PUT"},
                        {"Access-Control-Allow-Headers", "Authorization, Content-Type"},
                        {"Access-Control-Max-Age", "600"}};
    return response;
}

}  // namespace zorblent::server
