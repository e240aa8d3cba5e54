// The web's app facilities: web addresses open in a new tab, log lines go to the browser's console,
// a page cannot quit (the player closes the tab), and a frame is not captured (there is no file to
// hand on: the answer is "not written", given once the frame has been drawn, as on the desktop). The share sheet is the
// browser's own where it has one, else the text goes to the clipboard; analytics go nowhere. The device's language is
// the browser's.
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
    void CaptureFrame(std::string_view, std::function<void(bool written)> done) override {
        m_captures.push_back(std::move(done));
    }
    void Log(std::string_view line) override;
    // The host calls this once the frame is drawn: the captures asked for before it are answered.
    void FrameDrawn() {
        for (auto& done : std::exchange(m_captures, {})) done(false);
    }

private:
    std::vector<std::function<void(bool written)>> m_captures;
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
