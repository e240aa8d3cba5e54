// The twelve languages the game speaks: the file each one loads and the fonts it draws with.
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

inline constexpr std::array kLanguages = {
    LanguageEntry{PlatformLanguage::English, "", ""},
    LanguageEntry{PlatformLanguage::French, "fr", ""},
    LanguageEntry{PlatformLanguage::German, "de", ""},
    LanguageEntry{PlatformLanguage::Indonesian, "id", ""},
    LanguageEntry{PlatformLanguage::Italian, "it", ""},
    LanguageEntry{PlatformLanguage::Japanese, "ja", "asian-ja"},
    LanguageEntry{PlatformLanguage::Korean, "ko", "asian-ko"},
    LanguageEntry{PlatformLanguage::Portuguese, "pt", ""},
    LanguageEntry{PlatformLanguage::Russian, "ru", ""},
    LanguageEntry{PlatformLanguage::Spanish, "es", ""},
    LanguageEntry{PlatformLanguage::ChineseSimplified, "zh-cn", "asian-zh-cn"},
    LanguageEntry{PlatformLanguage::ChineseTraditional, "zh-tw", "asian-zh-tw"},
};

// Null for a language outside the table (Unknown, or any other device language).
constexpr const LanguageEntry* FindLanguageEntry(PlatformLanguage language) {
    for (const LanguageEntry& e : kLanguages)
        if (e.language == language) return &e;
    return nullptr;
}

}  // namespace zorblent
