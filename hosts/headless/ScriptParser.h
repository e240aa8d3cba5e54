// Reads one line of a sim script into a Command. Blank lines and lines starting with '#' give
// std::monostate. False with a message (without the line number, which the runner adds) for an
// unknown command, a missing or extra argument, a bad number, key, handler or field name.
#pragma once

#include <string>
#include <string_view>

#include "hosts/headless/ScriptCommand.h"

namespace zorblent {

bool ParseScriptLine(std::string_view line, Command* command, std::string* error);

}  // namespace zorblent
