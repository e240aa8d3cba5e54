// The game's language for a locale as systems write it ("pt-BR", "zh_Hant_TW", "de"): the desktop
// reads it from the system, the web host from the browser's preferred languages.
#pragma once

#include <span>
#include <string_view>

#include "platform/Language.h"

namespace zorblent {

// Unknown when the locale's language is none of the game's.
PlatformLanguage LanguageForLocale(std::string_view locale);
// The first of the preferred locales that is one of the game's languages; English when none is.
PlatformLanguage LanguageForLocales(std::span<const std::string_view> preferred);

}  // namespace zorblent
