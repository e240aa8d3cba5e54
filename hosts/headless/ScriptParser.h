// Reads one line of a sim script. Blank lines and lines starting with '#' give std::monostate. A
// last word "audio=..." (the audio's answers on the lines of a recording) is taken apart. False with a
// message (without the line number, which the runner adds) for an unknown command, a missing or extra
// argument, a bad number, key, handler or field name.
#pragma once

#include <string>
#include <string_view>

#include "hosts/headless/ScriptCommand.h"

namespace zorblent {

bool ParseScriptLine(std::string_view line, ScriptLine* parsed, std::string* error);

}  // namespace zorblent
