#include "hosts/web/WebApp.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/LocaleLanguage.h"

namespace zorblent {

namespace {

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, zorblent_open_url, (const char* url), {
    // noopener: the opened page gets no handle on the game's.
    window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(char*, zorblent_languages, (), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    return stringToNewUTF8(list.join("\n"));
});
// clang-format on

}  // namespace

void WebApp::OpenURL(std::string_view url) {
    const std::string text(url);
    zorblent_open_url(text.c_str());
}

void WebApp::Log(std::string_view line) {
    std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
}

PlatformLanguage BrowserLanguage() {
    char* joined = zorblent_languages();
    const std::string text = joined;
    std::free(joined);
    std::vector<std::string_view> locales;
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        locales.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return LanguageForLocales(locales);
}

}  // namespace zorblent
