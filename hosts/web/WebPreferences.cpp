/*
 * Load fills the map from the stored text and Flush writes the whole map back. Between them,
 * m_damagedText holds a text with bad lines until a copy of it is stored.
 */
#include "hosts/web/WebPreferences.h"

#include <cstdio>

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
    // The copy goes first: if it is refused, && skips the second write, so the damaged original
    // stays in place and the next flush tries again.
    const bool written = (m_damagedText.empty() || WriteWebStorage(m_name + ".damaged", m_damagedText, &m_lastError)) &&
                         WriteWebStorage(m_name, FilePreferences::Serialize(*this), &m_lastError);
    if (!written) {
        // The game flushes at every change of screen: the same refusal is logged once.
        if (m_lastError != m_loggedError)
            std::fprintf(stderr, "zorblent: the saved progress could not be written: %s\n", m_lastError.c_str());
        m_loggedError = m_lastError;
        return false;
    }
    // Forgetting the logged reason lets the same refusal be logged again after a success.
    m_damagedText.clear();
    m_lastError.clear();
    m_loggedError.clear();
    return true;
}

}  // namespace zorblent
