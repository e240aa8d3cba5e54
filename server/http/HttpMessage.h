// A request and its answer as the HTTP front hands them to what serves them, in types of our own,
// so that the API and the admin routes know nothing of the HTTP library underneath.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorblent::server {

struct HttpRequest {
    std::string method;
    std::string path;   // percent-decoded, without the query
    std::string query;  // as sent, after the '?'
    // The header fields, names in lower case, in the order they came.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string peer;  // the connection's remote address

    // The first field of that name (lower case), or empty.
    std::string_view Header(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Type and Content-Length
};

// An answer {"error": message}, the shape of every refusal.
HttpResponse JsonError(int status, std::string_view message);

// What the front asks of a request's route once its header is in, before any body is read.
struct RoutePlan {
    std::string_view name;      // a fixed label for the metrics and the log, never taken from the request
    std::size_t bodyLimit = 0;  // more body than this is refused with 413, as it arrives
    bool slow = false;          // runs on the pool for slow work (a report's replay check)
};

// What a listening address serves. Handle runs on a worker thread, never on the network threads,
// and may take the database's time; Plan must be quick.
class HttpService {
public:
    virtual ~HttpService() = default;
    virtual RoutePlan Plan(std::string_view method, std::string_view path) const = 0;
    virtual HttpResponse Handle(HttpRequest request) = 0;
    // Header fields every answer carries, the front's own refusals too.
    virtual const std::vector<std::pair<std::string, std::string>>& EveryAnswer() const;
};

}  // namespace zorblent::server
