// Drive scripts as text, for the hosts that are driven by them: one command a line, its words
// split on blanks, '#' starting a comment. What the commands do is the host's (it taps through its
// own events); what a command's words mean, where that does not depend on the host, is here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "devtools/AutoplayControl.h"
#include "game/GameTypes.h"

namespace zorblent {

struct DriveCommand {
    std::vector<std::string> words;  // never empty
    int line = 0;                    // from 1, for messages
};

// The script's commands; blank and comment lines are left out.
std::vector<DriveCommand> ParseDriveScript(const std::string& script);
// Reads and parses the file; false with an error naming it when it cannot be read.
bool ReadDriveScript(const std::string& path, std::vector<DriveCommand>* commands, std::string* error);

// "autoplay on", "autoplay off" or "autoplay miss-after SECONDS" (SECONDS a number, at least 0).
// False when the words are none of those.
bool ParseAutoplayCommand(const DriveCommand& c, AutoplayMode* mode, float* missAfterSeconds);

// The game state spelled as GameStateName spells it; false when no state has the name.
bool GameStateNamed(std::string_view name, GameState* state);

}  // namespace zorblent
