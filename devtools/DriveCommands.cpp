/*
 * Turns script text into lists of words and then reads meaning out of those words, keeping no
 * state between calls. A script is split into commands first; single commands or words then go to
 * the autoplay and state-name parsers, which write their outputs only on success.
 */
#include "devtools/DriveCommands.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zorblent {

std::vector<DriveCommand> ParseDriveScript(const std::string& script) {
    std::vector<DriveCommand> commands;
    std::istringstream in(script);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // There is no quoting: a '#' cuts the line even inside a word, so "tap#1" leaves "tap".
        if (const auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        DriveCommand c;
        // Blank and comment lines are counted too, so the number matches the script as the user
        // sees it.
        c.line = line;
        for (std::string w; words >> w;) c.words.push_back(w);
        if (!c.words.empty()) commands.push_back(std::move(c));
    }
    return commands;
}

bool ReadDriveScript(const std::string& path, std::vector<DriveCommand>* commands, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read the drive script " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    *commands = ParseDriveScript(text.str());
    return true;
}

bool ParseAutoplayCommand(const DriveCommand& c, AutoplayMode* mode, float* missAfterSeconds) {
    const std::vector<std::string>& w = c.words;
    if (w.size() == 2 && (w[1] == "on" || w[1] == "off")) {
        *mode = w[1] == "on" ? AutoplayMode::On : AutoplayMode::Off;
        *missAfterSeconds = -1.0f;
        return true;
    }
    if (w.size() != 3 || w[1] != "miss-after") return false;
    char* end = nullptr;
    const float seconds = std::strtof(w[2].c_str(), &end);
    // Refuses text with no number, trailing text such as "5s", and "nan", "inf" or an overflow
    // such as "1e99", which strtof turns into infinity.
    if (end == w[2].c_str() || *end != '\0' || !std::isfinite(seconds) || seconds < 0.0f) return false;
    *mode = AutoplayMode::MissAfter;
    *missAfterSeconds = seconds;
    return true;
}

bool GameStateNamed(std::string_view name, GameState* state) {
    // Relies on the states being numbered from 0 without gaps.
    for (int i = 0; i < kGameStateCount; ++i) {
        if (GameStateName(static_cast<GameState>(i)) != name) continue;
        *state = static_cast<GameState>(i);
        return true;
    }
    return false;
}

}  // namespace zorblent
