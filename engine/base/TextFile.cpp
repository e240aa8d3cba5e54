/*
 * Copies a file into a string byte for byte, binary mode keeping its line ends as stored.
 */
#include "engine/base/TextFile.h"

#include <fstream>
#include <sstream>

namespace zorblent {

bool ReadTextFile(const std::string& path, std::string* contents, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot be opened";
        return false;
    }
    std::ostringstream buffer;
    // An empty file sets the fail bit of `buffer`, not of `in`, so it gives empty text and
    // success.
    buffer << in.rdbuf();
    if (in.bad()) {
        *error = path + ": read failed";
        return false;
    }
    *contents = buffer.str();
    return true;
}

}  // namespace zorblent
