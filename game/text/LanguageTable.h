// The languages the game speaks (platform/LanguageList.h): the file each one loads and the fonts it
// draws with.
// Alphabetic scripts use the body and heading fonts; Japanese, Korean and Chinese draw both roles
// with their own face of the CJK collection.
#pragma once

#include <array>
#include <string_view>

#include "platform/Language.h"

namespace zorblent {

struct LanguageEntry {
    PlatformLanguage language;
    std::string_view code;       // "Languages/<code>.po"; empty for English, which needs no file
    std::string_view asianFont;  // empty for the alphabetic scripts
};

// From platform/LanguageList.h, in its order: English, the fallback, first.
#define ZORBLENT_LANGUAGE_ENTRY(extra, name, number, locale, file, face, ...) \
    LanguageEntry{PlatformLanguage::name, file, face},
inline constexpr std::array kLanguages = {ZORBLENT_LANGUAGES(ZORBLENT_LANGUAGE_ENTRY, )};
#undef ZORBLENT_LANGUAGE_ENTRY
static_assert(kLanguages.front().language == PlatformLanguage::English, "English is the fallback");

// Null for a language outside the table (Unknown, or any other device language).
constexpr const LanguageEntry* FindLanguageEntry(PlatformLanguage language) {
    for (const LanguageEntry& e : kLanguages)
        if (e.language == language) return &e;
    return nullptr;
}

}  // namespace zorblent
