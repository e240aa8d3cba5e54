// The game's language for a desktop's locale settings, read the way the C library picks the
// locale of messages: LC_ALL if set, else LC_MESSAGES, else LANG (an empty value counts as unset).
#pragma once

#include <string_view>

#include "platform/Language.h"

namespace zorblent {

// English for "C", "POSIX", nothing set, and every language the game does not speak.
PlatformLanguage LanguageForEnvironment(std::string_view lcAll, std::string_view lcMessages, std::string_view lang);

}  // namespace zorblent
