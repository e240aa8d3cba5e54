/*
 * Gives the game its desktop services through SDL and the standard error stream. The data folder
 * is resolved once, when SdlApp is built, and kept for its lifetime. Links pass an address check
 * before they reach the opener, and a refusal or a failure ends as a line on stderr.
 */
#include "hosts/sdl/SdlApp.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/SettingsFile.h"
#include "platform/LocaleLanguage.h"

namespace zorblent {

std::string DesktopDataFolder() {
    // An empty variable counts as unset.
    if (const char* overridden = std::getenv("ZORBLENT_DATA_DIR"); overridden != nullptr && *overridden != '\0')
        return overridden;
    std::string folder = ".";
    if (char* path = SDL_GetPrefPath("zorblent", "zorblent")) {
        folder = path;
        if (!folder.empty() && folder.back() == '/') folder.pop_back();
        SDL_free(path);
    }
    return folder;
}

SdlApp::SdlApp(ExternalOpener& opener) : m_opener(opener), m_dataPath(DesktopDataFolder()) {}

// Only web pages are handed to the system's handler: a file path or another scheme could start
// any program the handler knows.
void SdlApp::OpenURL(std::string_view url) {
    const std::string text(url);
    if (!IsWebAddress(url)) {
        std::fprintf(stderr, "zorblent: not a web address, not opened: %s\n", text.c_str());
        return;
    }
    std::string error;
    if (!m_opener.Open(url, &error))
        std::fprintf(stderr, "zorblent: cannot open %s: %s\n", text.c_str(), error.c_str());
}

void SdlApp::Log(std::string_view line) {
    // A string_view need not end in a null, so its length bounds the print.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

PlatformLanguage DesktopSystemLanguage() {
    std::vector<std::string> tags;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The list ends at an entry with a null language. "en" with "US" becomes "en-US", and
        // without a country just "en".
        for (const SDL_Locale* l = locales; l->language != nullptr; ++l)
            tags.push_back(std::string(l->language) + (l->country != nullptr ? "-" + std::string(l->country) : ""));
        SDL_free(locales);
    }
    // The views point into tags, so they are made only once it has stopped growing.
    const std::vector<std::string_view> views(tags.begin(), tags.end());
    return LanguageForLocales(views);
}

}  // namespace zorblent
