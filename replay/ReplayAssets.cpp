/*
 * Reads the scene eagerly and other texts on demand, keeping each answer for later calls.
 */
#include "replay/ReplayAssets.h"

#include "engine/base/TextFile.h"

namespace zorblent {

bool ReplayAssets::Read(const std::string& assetDir, std::string* error) {
    m_scenePath = assetDir + "/scene.json";
    m_folder.emplace(assetDir);
    return ReadTextFile(m_scenePath, &m_sceneText, error);
}

std::optional<std::string> ReplayAssets::Load(std::string_view name) const {
    // Held through the file read too, so threads asking for one name load it once.
    const std::lock_guard lock(m_mutex);
    if (const auto found = m_texts.find(name); found != m_texts.end()) return found->second;
    std::optional<std::string> text = m_folder ? m_folder->Load(name) : std::nullopt;
    // Failed loads are kept as well.
    m_texts.emplace(std::string(name), text);
    return text;
}

}  // namespace zorblent
