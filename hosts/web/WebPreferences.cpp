#include "hosts/web/WebPreferences.h"

#include "engine/prefs/FilePreferences.h"
#include "hosts/web/WebStorage.h"

namespace zorblent {

std::vector<std::string> WebPreferences::Load() {
    std::string error;
    const std::optional<std::string> text = ReadWebStorage(m_name, &error);
    if (!text) {
        if (error.empty()) return {};
        return {error};
    }
    std::vector<std::string> problems = FilePreferences::Parse(*text, m_name, *this);
    if (!problems.empty()) m_damagedText = *text;
    return problems;
}

bool WebPreferences::Flush() {
    if (!m_damagedText.empty()) {
        if (!WriteWebStorage(m_name + ".damaged", m_damagedText, &m_lastError)) return false;
        m_damagedText.clear();
    }
    if (!WriteWebStorage(m_name, FilePreferences::Serialize(*this), &m_lastError)) return false;
    m_lastError.clear();
    return true;
}

}  // namespace zorblent
