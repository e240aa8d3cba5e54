// The language in force as the game's texts see it: no table while English is in force, else the
// table of the loaded language file, found by name through the platform's text resources
// ("Languages/fr.po"). One per game, owned by Game: a table shared by the whole process would
// carry one test's language into the next.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/text/TextTable.h"
#include "platform/Services.h"

namespace zorblent {

struct LanguageLoad {
    std::string resource;  // "Languages/fr.po"; empty for English
    bool found = false;    // the resource exists (English: false)
    TextTableParse parse;
};

class TextManager {
public:
    // Puts English in force: lookups return their keys.
    void LoadDefaultLanguage();
    // Reads "Languages/<code>.po". A resource that does not exist leaves the table exactly as it
    // was (the previous language, or none); one that exists replaces the table's whole content.
    LanguageLoad LoadLanguage(std::string_view code, const TextResources& resources, bool collectCharacters);

    // The translation, or the key itself when English is in force, the key is not in the table
    // or its translation is empty.
    std::string_view GetText(std::string_view key) const;
    bool HasTable() const { return m_table.has_value(); }
    std::size_t Size() const { return m_table ? m_table->Size() : 0; }
    // The loaded values' characters (development builds collect them; "" otherwise).
    std::string_view GetAllCharactersForLanguage() const;

private:
    std::optional<TextTable> m_table;
};

}  // namespace zorblent
