// A Game with just the pieces the colour function and the shop touch: an in-memory store, a
// recording analytics sink, recording sound sources and the shop's and stage select's elements.
// Stand-ins until the headless host drives the real game through its states.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/ColorCatalogue.h"
#include "engine/prefs/MemoryPreferences.h"
#include "game/Game.h"

namespace zorblent::testing_colors {

struct RecordedEvent {
    std::string name;
    std::vector<std::pair<std::string, AnalyticsValue>> params;  // string values point into the catalogue
};

class RecordingAnalytics : public Analytics {
  public:
    void CustomEvent(std::string_view name, std::span<const AnalyticsParam> params) override {
        RecordedEvent& e = events.emplace_back();
        e.name = name;
        for (const AnalyticsParam& p : params) e.params.emplace_back(std::string(p.name), p.value);
    }
    std::vector<RecordedEvent> events;
};

class RecordingSource : public AudioSource {
  public:
    RecordingSource(std::string sourceName, std::vector<std::string>& log)
        : m_name(std::move(sourceName)), m_log(log) {}
    AudioClip* Clip() override { return nullptr; }
    void Play() override { m_log.push_back(m_name); }
    void Stop() override {}
    void Pause() override {}
    void UnPause() override {}
    bool IsPlaying() const override { return false; }
    float Time() const override { return 0.0f; }
    void SetTime(float) override {}
    float Pitch() const override { return 1.0f; }
    void SetPitch(float) override {}

  private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class NoAudio : public Audio {
  public:
    AudioSource* FindSource(std::string_view) override { return nullptr; }
};

class QuietApp : public App {
  public:
    void OpenURL(std::string_view) override {}
    void Quit() override {}
    std::string PersistentDataPath() const override { return {}; }
    void Log(std::string_view) override {}
};

class OfflineServices : public GameServices {
  public:
    void Activate(bool) override {}
    void Authenticate(std::function<void(bool)>) override {}
    bool IsAuthenticated() const override { return false; }
};

class NoTexts : public TextResources {
  public:
    std::optional<std::string> Load(std::string_view) const override { return std::nullopt; }
    int SystemLanguage() const override { return static_cast<int>(PlatformLanguage::English); }
};

class ColorsFixture : public ::testing::Test {
  protected:
    ColorsFixture() {
        Own({0});
        game.colorsShopCollectionStatusText = &AddText("colorsShopCollectionStatusText");
        game.colorsShopNumber = &AddText("colorsShopNumber");
        game.colorsShopCostText = &AddText("colorsShopCostText");
        game.colorsShopName = &AddText("colorsShopName");
        game.colorsShopBuy = &scene.Add("colorsShopBuy", nullptr);
        game.colorsShopLocked = &scene.Add("colorsShopLocked", nullptr);
        game.colorsShopToggle = &scene.Add("colorsShopToggle", nullptr);
        game.colorsShopToggleImage = &scene.Add("colorsShopToggleImage", game.colorsShopToggle);
        game.colorsShopCost = &scene.Add("colorsShopCost", nullptr);
        stageSelectPanel = &scene.Add("stageSelect", nullptr);
        game.stageSelectLocked = &scene.Add("stageSelectLocked", stageSelectPanel);
        game.soundUICycle = &sound("soundUICycle");
        game.soundUIDenied = &sound("soundUIDenied");
        game.soundUIAccept = &sound("soundUIAccept");
        game.soundNewUnlock = &sound("soundNewUnlock");
    }

    // Owns exactly these schemes, all switched on, in this rotation order.
    void Own(std::initializer_list<int> schemes) {
        game.m_colorsOwned.assign(kColorSchemeCount, 0);
        game.m_colorsDisabled.assign(kColorSchemeCount, 0);
        game.m_listColorsOwned.clear();
        game.m_listColorsOwnedAndEnabled.clear();
        for (int s : schemes) {
            game.m_colorsOwned[static_cast<std::size_t>(s)] = 1;
            game.m_listColorsOwned.push_back(s);
            game.m_listColorsOwnedAndEnabled.push_back(s);
        }
    }

    void AdvanceClock(float seconds) {
        FrameInput input;
        input.unscaledDeltaTime = seconds;
        time.BeginFrame(input);
    }

    std::string Text(const Element* e) const { return e->text->text; }

    Element& AddText(const char* name) {
        Element& e = scene.Add(name, nullptr);
        e.text.emplace();
        return e;
    }

    RecordingSource& sound(const char* name) {
        return *sources.emplace_back(std::make_unique<RecordingSource>(name, soundsPlayed));
    }

    Time time;
    Random random{1};
    MemoryPreferences preferences;
    NoAudio audio;
    QuietApp app;
    RecordingAnalytics analytics;
    OfflineServices services;
    NoTexts texts;
    Platform platform{time, random, preferences, audio, app, analytics, services, texts, CanvasMetrics{}};
    Scene scene;
    Game game{platform, scene};
    Element* stageSelectPanel = nullptr;
    std::vector<std::string> soundsPlayed;
    std::vector<std::unique_ptr<RecordingSource>> sources;
};

}  // namespace zorblent::testing_colors
