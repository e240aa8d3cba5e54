// The answers of the sim's queries, as JSON objects keyed as they are printed. Sounds and analytics
// events are reported since the last query of the same kind; the sounds' cursor remembers where
// that was, and the events a query reported are let go, so a long run holds only the next answer.
#pragma once

#include <cstdint>
#include <string>

#include "devtools/ScriptCommand.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent {

struct LogCursors {
    std::uint64_t sounds = 0;
};

// False with a message for an element the scene lacks or a field index beyond its array.
bool EvaluateQuery(HeadlessHost& host, const Query& query, LogCursors& cursors, Json* result, std::string* error);

// What "expect" and "until" compare: the one value of a result (besides the element's name), or
// the whole result when it holds several.
Json QueryValue(const Json& result);

}  // namespace zorblent
