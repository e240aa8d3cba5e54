#include "hosts/sdl/SdlApp.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/GameTypes.h"
#include "platform/EnvironmentLanguage.h"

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
    auto variable = [](const char* name) -> std::string_view {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    };
    return LanguageForEnvironment(variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG"));
}

}  // namespace zorblent
