/*
 * Chooses a game language from a locale's text by matching its first subtag against the codes of
 * the language table. Only Chinese needs the later subtags too, to tell its two scripts apart. A
 * list of locales is tried in order until one matches.
 */
#include "platform/LocaleLanguage.h"

#include <cctype>
#include <string>

namespace zorblent {

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values,
    // which is undefined.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

PlatformLanguage LanguageForLocale(std::string_view locale) {
    struct Entry {
        std::string_view code;
        PlatformLanguage language;
    };
#define ZORBLENT_LOCALE_ENTRY(extra, name, number, locale, ...) Entry{locale, PlatformLanguage::name},
    constexpr Entry kLanguages[] = {ZORBLENT_LANGUAGES(ZORBLENT_LOCALE_ENTRY, )};
#undef ZORBLENT_LOCALE_ENTRY
    const std::string tag = Lower(locale);
    // A view into `tag`, which must outlive it; with no separator it is the whole tag.
    const std::string_view language = std::string_view(tag).substr(0, tag.find_first_of("-_."));
    PlatformLanguage found = PlatformLanguage::Unknown;
    // Rows without a code are skipped, so an empty language part matches none.
    for (const Entry& e : kLanguages)
        if (!e.code.empty() && e.code == language) found = e.language;
    if (found != PlatformLanguage::ChineseSimplified) return found;
    // Chinese is written with the traditional characters in Taiwan, Hong Kong and Macau, and
    // wherever the locale names the traditional script.
    std::string_view rest = std::string_view(tag).substr(language.size());
    // The first deciding subtag wins: "zh_hant_tw" stops at "hant", and "zh-hans-hk" is simplified
    // despite "hk".
    while (!rest.empty()) {
        rest.remove_prefix(1);
        const std::string_view part = rest.substr(0, rest.find_first_of("-_."));
        if (part == "tw" || part == "hk" || part == "mo" || part == "hant") return PlatformLanguage::ChineseTraditional;
        if (part == "hans") return PlatformLanguage::ChineseSimplified;
        rest.remove_prefix(part.size());
    }
    return found;
}

PlatformLanguage LanguageForLocales(std::span<const std::string_view> preferred) {
    for (const std::string_view locale : preferred) {
        const PlatformLanguage language = LanguageForLocale(locale);
        if (language != PlatformLanguage::Unknown) return language;
    }
    return PlatformLanguage::English;
}

}  // namespace zorblent
