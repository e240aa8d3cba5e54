// The web's app facilities: web addresses open in a new tab, log lines go to the browser's console,
// a page cannot quit (the player closes the tab), and a frame is not captured (there is no file to
// hand on: the answer is "not written", between frames). The share sheet is the browser's own where
// it has one, else the text goes to the clipboard; analytics go nowhere. The device's language is
// the browser's.
#pragma once

#include <span>
#include <string>

#include "platform/AnswerQueue.h"
#include "platform/Language.h"
#include "platform/Services.h"
#include "platform/ShareSheet.h"

namespace zorblent {

class WebApp : public App {
public:
    explicit WebApp(AnswerQueue& answers) : m_answers(answers) {}
    void OpenURL(std::string_view url) override;
    void Quit() override {}
    std::string PersistentDataPath() const override { return "/persistent"; }
    void CaptureFrame(std::string_view, std::function<void(bool written)> done) override {
        m_answers.Post([done = std::move(done)] { done(false); });
    }
    void Log(std::string_view line) override;

private:
    AnswerQueue& m_answers;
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
