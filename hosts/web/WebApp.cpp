#include "hosts/web/WebApp.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

// The picture goes with the text where the browser shares files; else the picture is downloaded
// as Zorblent.png and the text put on the clipboard, so the player can post both. A share the
// player cancels is left at that.
EM_JS(void, zorblent_share, (const char* text, const char* link, const char* subject, const unsigned char* png, int size), {
    const data = { title: UTF8ToString(subject), text: UTF8ToString(text), url: UTF8ToString(link) };
    if (!data.url) delete data.url;
    const files = size > 0 ? [new File([HEAPU8.slice(png, png + size)], "Zorblent.png", { type: "image/png" })] : [];
    const copy = function () {
        const line = data.text + (data.url ? " " + data.url : "");
        if (navigator.clipboard) navigator.clipboard.writeText(line).then(
            function () { console.log("zorblent: share: the text is on the clipboard"); },
            function (e) { console.warn("zorblent: share: the text could not be copied: " + e); });
    };
    const fallback = function () {
        if (files.length) {
            const address = URL.createObjectURL(files[0]);
            const a = document.createElement("a");
            a.href = address;
            a.download = "Zorblent.png";
            document.body.appendChild(a);
            a.click();
            a.remove();
            setTimeout(function () { URL.revokeObjectURL(address); }, 10000);
        }
        copy();
    };
    const cancelled = function (e) { return e && e.name === "AbortError"; };
    if (files.length && navigator.canShare && navigator.share && navigator.canShare({ files: files })) {
        data.files = files;
        navigator.share(data).catch(function (e) { if (!cancelled(e)) fallback(); });
    } else if (!files.length && navigator.share) {
        navigator.share(data).catch(function (e) { if (!cancelled(e)) copy(); });
    } else {
        fallback();
    }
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

// The picture is the PNG the host wrote from the captured frame; without it the text is shared alone.
void WebShareSheet::Share(std::string_view text, std::string_view imagePath, std::string_view link,
                          std::string_view subject) {
    const std::string t(text), l(link), s(subject);
    std::string png;
    if (!imagePath.empty()) {
        std::ifstream in(std::string(imagePath), std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (png.empty())
            std::fprintf(stderr, "zorblent: share: no picture at %.*s\n", static_cast<int>(imagePath.size()),
                         imagePath.data());
    }
    zorblent_share(t.c_str(), l.c_str(), s.c_str(), reinterpret_cast<const unsigned char*>(png.data()),
                   static_cast<int>(png.size()));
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
