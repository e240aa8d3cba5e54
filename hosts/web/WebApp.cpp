#include "hosts/web/WebApp.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/services/SettingsFile.h"
#include "platform/LocaleLanguage.h"

namespace zorblent {

namespace {

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, zorblent_open_url, (const char* url), {
    // noopener: the opened page gets no handle on the game's.
    window.open(UTF8ToString(url), "_blank", "noopener");
});

EM_JS(void, zorblent_share, (const char* text, const char* link, const char* subject), {
    const data = { title: UTF8ToString(subject), text: UTF8ToString(text), url: UTF8ToString(link) };
    const copy = function () {
        const line = data.text + (data.url ? " " + data.url : "");
        if (navigator.clipboard) navigator.clipboard.writeText(line).then(
            function () { console.log("zorblent: share: the text is on the clipboard"); },
            function (e) { console.warn("zorblent: share: nothing shared: " + e); });
    };
    if (navigator.share) navigator.share(data).catch(copy); else copy();
});

EM_JS(char*, zorblent_languages, (), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    return stringToNewUTF8(list.join("\n"));
});
// clang-format on

}  // namespace

// Only web pages are opened: another scheme (javascript:, data:) would run in the page's name.
void WebApp::OpenURL(std::string_view url) {
    const std::string text(url);
    if (!IsWebAddress(url)) {
        std::fprintf(stderr, "zorblent: not a web address, not opened: %s\n", text.c_str());
        return;
    }
    zorblent_open_url(text.c_str());
}

// The picture is left out: the browser's sheet takes files only from a gesture's own handler.
void WebShareSheet::Share(std::string_view text, std::string_view, std::string_view link, std::string_view subject) {
    const std::string t(text), l(link), s(subject);
    zorblent_share(t.c_str(), l.c_str(), s.c_str());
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
