// Whole files read as text, for the settings, the scene, the language files and the saved services.
#pragma once

#include <string>

namespace zorblent {

// Reads a whole file; false (and an error naming the file) when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* contents, std::string* error);

}  // namespace zorblent
