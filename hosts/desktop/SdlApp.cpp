#include "hosts/desktop/SdlApp.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/services/SettingsFile.h"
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

SdlApp::SdlApp(ExternalOpener& opener, SdlWindow& window)
    : m_opener(opener), m_window(window), m_dataPath(DesktopDataFolder()) {}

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

// The key's name in the keyboard's layout: the key a player bound by its place may carry another
// letter than on the layout the codes are named after.
std::string SdlApp::KeyName(int keyCode) const {
    if (keyCode <= 0 || keyCode >= SDL_NUM_SCANCODES) return {};
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(keyCode));
    const char* name =
        key != SDLK_UNKNOWN ? SDL_GetKeyName(key) : SDL_GetScancodeName(static_cast<SDL_Scancode>(keyCode));
    return name != nullptr ? name : "";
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

std::string DesktopUserName() {
    if (const passwd* account = ::getpwuid(::getuid())) {
        std::string full = account->pw_gecos != nullptr ? account->pw_gecos : "";
        full = full.substr(0, full.find(','));
        if (!full.empty()) return full;
        if (account->pw_name != nullptr && *account->pw_name != '\0') return account->pw_name;
    }
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

}  // namespace zorblent
