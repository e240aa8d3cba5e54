// The server's answers read as JSON, at most a few levels deep: the API's answers are an object
// of lists of flat objects (three levels), and a parse of a text nested thousands deep costs
// memory for every level, so the depth is checked by a first pass that builds nothing and stops at
// the first level too deep. The answer's size is already bounded by the transport.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace zorblent {

constexpr int kMostReplyDepth = 8;

// The answer's JSON; null when it is not JSON or is nested deeper than `mostDepth`.
nlohmann::json ParseReplyJson(std::string_view text, int mostDepth = kMostReplyDepth);

}  // namespace zorblent
