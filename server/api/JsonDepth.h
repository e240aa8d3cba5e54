// Nesting depth of a JSON text, found by one pass over its bytes without parsing it: the parser
// recurses once per level, so a body nested thousands deep must be refused before it is parsed.
#pragma once

#include <string_view>

namespace zorblent::server {

// True when no array or object in `text` is nested deeper than `limit` levels (strings, with their
// escapes, are skipped). Stops at the first level over the limit. Says nothing about validity.
bool JsonDepthWithin(std::string_view text, int limit);

}  // namespace zorblent::server
