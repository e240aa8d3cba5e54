#include "engine/text/FolderTextResources.h"

#include "engine/base/TextFile.h"

namespace zorblent {

// A missing or unreadable file is no text: the game falls back to its own words.
std::optional<std::string> FolderTextResources::Load(std::string_view name) const {
    std::string contents, error;
    if (!ReadTextFile(m_folder + "/" + std::string(name), &contents, &error)) return std::nullopt;
    return contents;
}

}  // namespace zorblent
