// The text files shipped with the game, read from the asset folder ("Languages/de.po" under it),
// and the device's language as the host found it.
#pragma once

#include <string>

#include "platform/Services.h"

namespace zorblent {

class FolderTextResources : public TextResources {
public:
    explicit FolderTextResources(std::string folder) : m_folder(std::move(folder)) {}
    std::optional<std::string> Load(std::string_view name) const override;
    PlatformLanguage SystemLanguage() const override { return m_systemLanguage; }
    void SetSystemLanguage(PlatformLanguage language) { m_systemLanguage = language; }

private:
    std::string m_folder;
    PlatformLanguage m_systemLanguage = PlatformLanguage::English;
};

}  // namespace zorblent
