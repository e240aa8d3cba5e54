#include "hosts/sdl/SdlApp.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/services/SettingsFile.h"
#include "game/GameTypes.h"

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
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

PlatformLanguage DesktopSystemLanguage() {
    struct Entry {
        std::string_view code;
        PlatformLanguage language;
    };
    constexpr std::array<Entry, 11> kLanguages = {{
        {"en", PlatformLanguage::English},
        {"fr", PlatformLanguage::French},
        {"de", PlatformLanguage::German},
        {"id", PlatformLanguage::Indonesian},
        {"it", PlatformLanguage::Italian},
        {"ja", PlatformLanguage::Japanese},
        {"ko", PlatformLanguage::Korean},
        {"pt", PlatformLanguage::Portuguese},
        {"ru", PlatformLanguage::Russian},
        {"es", PlatformLanguage::Spanish},
        {"zh", PlatformLanguage::ChineseSimplified},
    }};
    PlatformLanguage found = PlatformLanguage::English;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language != nullptr) {
            const std::string_view language = locales[0].language;
            for (const Entry& e : kLanguages)
                if (e.code == language) found = e.language;
            // Chinese in Taiwan and Hong Kong is written with the traditional characters.
            if (found == PlatformLanguage::ChineseSimplified && locales[0].country != nullptr) {
                const std::string_view country = locales[0].country;
                if (country == "TW" || country == "HK" || country == "MO") found = PlatformLanguage::ChineseTraditional;
            }
        }
        SDL_free(locales);
    }
    return found;
}

}  // namespace zorblent
