// The build's settings file (assets/settings.json): the game-services identifiers and the web
// addresses the game hands the platform. Parsed from text in memory; every problem is named with
// the file and the place, and a value with a problem is left empty, so the game runs without it
// (a link that opens nothing) rather than with a wrong one. Only http and https addresses are
// taken: the host opens them with the system's handler, which must never run anything else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/BuildSettings.h"

namespace zorblent {

std::vector<std::string> ParseSettings(std::string_view text, std::string_view fileName, BuildSettings* out);
// Reads and parses the file; a missing file is a problem too (the build ships one).
std::vector<std::string> LoadSettingsFile(const std::string& path, BuildSettings* out);
// True for an address the host may open: "http://" or "https://" and a host, no spaces or controls.
bool IsWebAddress(std::string_view url);

}  // namespace zorblent
