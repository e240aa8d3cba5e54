// The web's app facilities: links open in a new tab, log lines go to the browser's console, and a
// page cannot quit (the player closes the tab). The device's language is the browser's.
#pragma once

#include <string>

#include "platform/Language.h"
#include "platform/Services.h"

namespace zorblent {

class WebApp : public App {
public:
    void OpenURL(std::string_view url) override;
    void Quit() override {}
    std::string PersistentDataPath() const override { return "/persistent"; }
    void Log(std::string_view line) override;
};

// The browser's preferred languages (navigator.languages), mapped to the game's.
PlatformLanguage BrowserLanguage();

}  // namespace zorblent
