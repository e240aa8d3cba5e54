// The system languages as the platform numbers them: what a host reports as the device's language
// and what the game saves as the player's choice.
#pragma once

#include <string_view>

#include "platform/LanguageList.h"

namespace zorblent {

// The platform's numbering of system languages (platform/LanguageList.h); the numbers are saved,
// so they never change.
#define ZORBLENT_LANGUAGE_ENUMERATOR(extra, name, number, ...) name = number,
enum class PlatformLanguage {
    ZORBLENT_LANGUAGES(ZORBLENT_LANGUAGE_ENUMERATOR, ) Unknown = 42,
};
#undef ZORBLENT_LANGUAGE_ENUMERATOR

std::string_view PlatformLanguageName(PlatformLanguage language);  // "" for numbers not in the table

}  // namespace zorblent
