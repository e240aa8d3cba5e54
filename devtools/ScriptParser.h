// Reads drive scripts: one command a line, its words split on blanks; blank lines and lines
// starting with '#' give std::monostate. A last word "audio=..." (the audio's answers on the lines
// of a recording) is taken apart. False with a message (without the line number, which the caller
// adds) for an unknown command, a missing or extra argument, a bad number, key, handler or field
// name, and a command the host does not have. The language is described once, in docs/zorblent-sim.md.
#pragma once

#include <string>
#include <string_view>

#include "devtools/ScriptCommand.h"

namespace zorblent {

// The hosts a script drives: the headless runner and the desktop window.
enum class ScriptHost { Headless, Desktop };

bool ParseScriptLine(std::string_view line, ScriptHost host, ScriptLine* parsed, std::string* error);

// Reads a script file whole; false with an error naming it when it cannot be read.
bool ReadScriptText(const std::string& path, std::string* text, std::string* error);

// The game state spelled as GameStateName spells it; false when no state has the name.
bool GameStateNamed(std::string_view name, GameState* state);

}  // namespace zorblent
