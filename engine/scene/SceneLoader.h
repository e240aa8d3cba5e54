// Reads the scene file: the interface element tree with each element's placement and parts, the
// camera, the sound list and the scene's switches. The file is JSON; every key is checked, so a
// typo is an error rather than a silently ignored setting. Problems are reported with the file
// name, the place in the file (a JSON path like elements[3].children[1].text.size) and what was
// expected; a scene with problems must not be used.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"

namespace zorblent {

struct SceneLoadOptions {
    // Tells whether a button's handler name exists; every onClick is checked against it.
    std::function<bool(std::string_view)> isHandlerName;
};

// Fills `scene` from the text of a scene file. Returns the problems found; empty on success.
std::vector<std::string> LoadScene(std::string_view text, std::string_view fileName, const SceneLoadOptions& options,
                                   Scene& scene);

}  // namespace zorblent
