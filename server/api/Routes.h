// The API's routes as the HTTP front needs them before a request's body arrives: a name for the
// metrics and the log (the path's template, never its ids), the most body the route takes, and
// whether it plays a replay (a report waits on the replay checkers, so it runs apart from the
// quick reads that must keep being answered while the checkers are busy).
#pragma once

#include <cstddef>
#include <string_view>

namespace zorblent::server {

struct Route {
    std::string_view name;  // "POST /v1/players/{id}/scores"; "other" for anything unknown
    std::size_t bodyLimit = 0;
    bool checksReplay = false;
};

Route FindRoute(std::string_view method, std::string_view path);

}  // namespace zorblent::server
