/*
 * Keeps the loaded translations in an optional table, so dropping the table is all it takes to
 * return to English keys.
 */
#include "game/text/TextManager.h"

namespace zorblent {

void TextManager::LoadDefaultLanguage() {
    m_table.reset();
}

LanguageLoad TextManager::LoadLanguage(std::string_view code, const TextResources& resources, bool collectCharacters) {
    LanguageLoad load;
    load.resource = "Languages/" + std::string(code) + ".po";
    const std::optional<std::string> file = resources.Load(load.resource);
    if (!file) return load;
    load.found = true;
    if (!m_table) m_table.emplace();
    load.parse = m_table->Parse(*file, collectCharacters);
    return load;
}

// The result views either the table's string or the caller's key, so it must outlive neither the
// key nor the next load.
std::string_view TextManager::GetText(std::string_view key) const {
    if (!m_table) return key;
    const std::string_view value = m_table->Find(key);
    return value.empty() ? key : value;
}

std::string_view TextManager::GetAllCharactersForLanguage() const {
    return m_table ? std::string_view(m_table->AllCharacters()) : std::string_view();
}

}  // namespace zorblent
