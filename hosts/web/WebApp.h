// The web's app facilities: web addresses open in a new tab, log lines go to the browser's console,
// a page cannot quit (the player closes the tab), and a frame asked for is captured by the host once
// it is drawn, into a PNG file of the module's memory. The share sheet is the browser's own, with
// that picture where the browser shares files, else the picture is downloaded and the text goes to
// the clipboard; analytics go nowhere unless a score server takes them (session/ServerAnalytics.h). The device's
// language is the browser's.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/Language.h"
#include "platform/Services.h"
#include "platform/ShareSheet.h"

namespace zorblent {

class WebApp : public App {
public:
    void OpenURL(std::string_view url) override;
    void Quit() override {}
    std::string PersistentDataPath() const override { return "/persistent"; }
    void CaptureFrame(std::string_view path, std::function<void(bool written)> done) override {
        m_captures.push_back({std::string(path), std::move(done)});
    }
    void Log(std::string_view line) override;

    struct Capture {
        std::string path;
        std::function<void(bool written)> done;
    };
    // The captures asked for since the last call; the host answers them once the frame is drawn.
    std::vector<Capture> TakeCaptures() { return std::exchange(m_captures, {}); }

private:
    std::vector<Capture> m_captures;
};

class WebShareSheet : public ShareSheet {
public:
    void Share(std::string_view text, std::string_view imagePath, std::string_view link,
               std::string_view subject) override;
};

class WebAnalytics : public Analytics {
public:
    void CustomEvent(std::string_view, std::span<const AnalyticsParam>) override {}
};

// The browser's preferred languages (navigator.languages), mapped to the game's.
PlatformLanguage BrowserLanguage();

}  // namespace zorblent
