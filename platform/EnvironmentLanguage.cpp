/*
 * Lets the first non-empty of the three locale settings alone decide the language.
 */
#include "platform/EnvironmentLanguage.h"

#include <array>

#include "platform/LocaleLanguage.h"

namespace zorblent {

PlatformLanguage LanguageForEnvironment(std::string_view lcAll, std::string_view lcMessages, std::string_view lang) {
    for (const std::string_view value : {lcAll, lcMessages, lang}) {
        if (value.empty()) continue;
        const std::array<std::string_view, 1> locale = {value};
        // A language the game lacks ends the search too: LC_ALL "sv" gives English even when LANG
        // is "fr".
        return LanguageForLocales(locale);
    }
    return PlatformLanguage::English;
}

}  // namespace zorblent
