/*
 * Sorts a request by method and path into one of a fixed set of templates and picks its body limit
 * from that. The path is first cut into segments, then matched by their count and fixed words, and
 * the resulting name decides the limit and the replay flag. Names are string literals, so a Route
 * stays valid after the request's path is gone.
 */
#include "server/api/Routes.h"

#include <array>

#include "server/Limits.h"

namespace zorblent::server {
namespace {

// Up to six segments of a path, empty ones skipped (as the API reads it).
struct Segments {
    // Views into the path given to Split, so they last only as long as its text; slots past
    // `count` stay empty.
    std::array<std::string_view, 6> parts;
    std::size_t count = 0;
    bool tooMany = false;
};

Segments Split(std::string_view path) {
    Segments segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        // "/v1/players/7/scores/" gives four parts: the empty pieces before the first slash and
        // after the last are skipped.
        if (end > start) {
            if (segments.count == segments.parts.size()) {
                segments.tooMany = true;
                break;
            }
            segments.parts[segments.count++] = path.substr(start, end - start);
        }
        start = end + 1;
    }
    return segments;
}

// Stage and id segments are not examined, so "/v1/stages/x/top" still gets its template's name.
std::string_view Name(std::string_view method, const Segments& s) {
    if (s.tooMany || s.count < 2 || s.parts[0] != "v1") return "other";
    const auto& p = s.parts;
    const bool get = method == "GET", post = method == "POST";
    if (s.count == 2 && p[1] == "devices" && post) return "POST /v1/devices";
    if (s.count == 2 && p[1] == "sessions" && post) return "POST /v1/sessions";
    if (s.count == 2 && p[1] == "profiles" && get) return "GET /v1/profiles";
    if (s.count == 2 && p[1] == "events" && post) return "POST /v1/events";
    if (p[1] == "stages" && get) {
        if (s.count == 4 && p[3] == "top") return "GET /v1/stages/{stage}/top";
        if (s.count == 5 && p[3] == "around") return "GET /v1/stages/{stage}/around/{id}";
        if (s.count == 5 && p[3] == "replays") return "GET /v1/stages/{stage}/replays/{id}";
    }
    if (s.count == 4 && p[1] == "players") {
        if (p[3] == "name" && method == "PUT") return "PUT /v1/players/{id}/name";
        if (p[3] == "scores" && post) return "POST /v1/players/{id}/scores";
        if (p[3] == "rounds" && post) return "POST /v1/players/{id}/rounds";
        if (p[3] == "achievements" && post) return "POST /v1/players/{id}/achievements";
        if (p[3] == "achievements" && get) return "GET /v1/players/{id}/achievements";
    }
    return "other";
}

}  // namespace

Route FindRoute(std::string_view method, std::string_view path) {
    const std::string_view name = Name(method, Split(path));
    // A score report carries its round's replay, every other request a few fields.
    const bool report = name == "POST /v1/players/{id}/scores";
    // These comparisons repeat literals from Name; change one alone and the route falls back to
    // the ordinary limit.
    const std::size_t limit = report                      ? kMaxReportBodyBytes
                              : name == "POST /v1/events" ? kMaxEventsBodyBytes
                                                          : kMaxRequestBodyBytes;
    return {name, limit, report};
}

}  // namespace zorblent::server
