// The system languages as the platform numbers them: what a host reports as the device's language
// and what the game saves as the player's choice.
#pragma once

#include <string_view>

namespace zorblent {

// The platform's numbering of system languages; the numbers are saved, so they never change.
enum class PlatformLanguage {
    English = 10,
    French = 14,
    German = 15,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Portuguese = 28,
    Russian = 30,
    Spanish = 34,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

std::string_view PlatformLanguageName(PlatformLanguage language);  // "" for numbers not in the table

}  // namespace zorblent
