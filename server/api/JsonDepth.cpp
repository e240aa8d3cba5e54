/*
 * Counts open brackets byte by byte, with two flags to tell when a bracket or quote belongs to a
 * string.
 */
#include "server/api/JsonDepth.h"

namespace zorblent::server {

bool JsonDepthWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets are not counted below zero, or a leading "]]" would let two
            // extra levels past the limit.
            --depth;
        }
    }
    return true;
}

}  // namespace zorblent::server
