// The web's app facilities and offline services: links open in a new tab, log lines go to the
// browser's console, a page cannot quit (the player closes the tab), the game-services sign-in is
// answered "no" between frames as offline, analytics go nowhere, and the text resources are read
// from the files packed with the game.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "platform/Services.h"

namespace zorblent {

class WebApp : public App {
public:
    void OpenURL(std::string_view url) override;
    void Quit() override {}
    std::string PersistentDataPath() const override { return "/persistent"; }
    void Log(std::string_view line) override;
};

class WebAnalytics : public Analytics {
public:
    void CustomEvent(std::string_view, std::span<const AnalyticsParam>) override {}
};

class OfflineGameServices : public GameServices {
public:
    void Activate(bool) override {}
    void Authenticate(std::function<void(bool success)> done) override { m_pending.push_back(std::move(done)); }
    bool IsAuthenticated() const override { return false; }
    // Between frames: every sign-in asked for fails, as it does without a network service.
    void AnswerPending();

private:
    std::deque<std::function<void(bool)>> m_pending;
};

class PackedTextResources : public TextResources {
public:
    explicit PackedTextResources(std::string folder) : m_folder(std::move(folder)) {}
    std::optional<std::string> Load(std::string_view name) const override;
    int SystemLanguage() const override { return systemLanguage; }
    int systemLanguage = 10;  // English

private:
    std::string m_folder;
};

// The browser's preferred languages (navigator.languages), mapped to the game's.
int BrowserLanguage();

}  // namespace zorblent
