#include "hosts/sdl/SdlApp.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/LocaleLanguage.h"

namespace zorblent {

std::string DesktopDataFolder() {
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

SdlApp::SdlApp() : m_dataPath(DesktopDataFolder()) {}

void SdlApp::OpenURL(std::string_view url) {
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0)
        std::fprintf(stderr, "zorblent: cannot open %s: %s\n", text.c_str(), SDL_GetError());
}

void SdlApp::Log(std::string_view line) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

PlatformLanguage DesktopSystemLanguage() {
    std::vector<std::string> tags;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language != nullptr; ++l)
            tags.push_back(std::string(l->language) + (l->country != nullptr ? "-" + std::string(l->country) : ""));
        SDL_free(locales);
    }
    const std::vector<std::string_view> views(tags.begin(), tags.end());
    return LanguageForLocales(views);
}

}  // namespace zorblent
