// The parts of a request's target the API reads: the path and the query's parameters, with their
// percent escapes undone. A '%' not followed by two hexadecimal digits is kept as it is.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zorblent::server {

// `text` with every %XX replaced by its byte, and '+' by a space when `plusIsSpace` (a query).
std::string PercentDecoded(std::string_view text, bool plusIsSpace);

// name=value pairs between '&'s, both decoded; the first of a repeated name counts.
std::map<std::string, std::string> QueryParameters(std::string_view query);

}  // namespace zorblent::server
