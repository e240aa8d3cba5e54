// What playing a replay needs from the game's files, read once and shared by every player and
// thread: the scene's text and the language files (read on first use, then kept).
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/text/FolderTextResources.h"

namespace zorblent {

class ReplayAssets final : public TextResources {
public:
    // False with the reason when the scene cannot be read.
    bool Read(const std::string& assetDir, std::string* error);

    const std::string& SceneText() const { return m_sceneText; }
    const std::string& ScenePath() const { return m_scenePath; }

    std::optional<std::string> Load(std::string_view name) const override;
    // A replay plays the same in every language; the game's own default stands.
    PlatformLanguage SystemLanguage() const override { return PlatformLanguage::English; }

private:
    std::string m_scenePath;
    std::string m_sceneText;
    std::optional<FolderTextResources> m_folder;
    mutable std::mutex m_mutex;
    mutable std::map<std::string, std::optional<std::string>, std::less<>> m_texts;
};

}  // namespace zorblent
