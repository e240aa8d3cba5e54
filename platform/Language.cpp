/*
 * Maps a platform language number to a fixed name; the views point at string literals, so they
 * stay valid for the whole run.
 */
#include "platform/Language.h"

namespace zorblent {

std::string_view PlatformLanguageName(PlatformLanguage language) {
    // Without a default label, compilers that check enum switches can warn about an enumerator
    // that has no name here.
    switch (language) {
        case PlatformLanguage::English:
            return "English";
        case PlatformLanguage::French:
            return "French";
        case PlatformLanguage::German:
            return "German";
        case PlatformLanguage::Indonesian:
            return "Indonesian";
        case PlatformLanguage::Italian:
            return "Italian";
        case PlatformLanguage::Japanese:
            return "Japanese";
        case PlatformLanguage::Korean:
            return "Korean";
        case PlatformLanguage::Portuguese:
            return "Portuguese";
        case PlatformLanguage::Russian:
            return "Russian";
        case PlatformLanguage::Spanish:
            return "Spanish";
        case PlatformLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case PlatformLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case PlatformLanguage::Unknown:
            return "Unknown";
    }
    // Reached by a number cast to the enum that matches no enumerator, such as 11; Unknown (42)
    // has a name of its own.
    return "";
}

}  // namespace zorblent
