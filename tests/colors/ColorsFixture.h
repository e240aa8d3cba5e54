// The real game on the headless host, with a store seeded before the game loads it (as a returning
// player's device holds it) and sound sources that record which sound played.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/drawing/ColorCatalogue.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent::testing_colors {

class RecordingSound : public AudioSource {
public:
    RecordingSound(std::string sourceName, std::vector<std::string>& log) : m_name(std::move(sourceName)), m_log(log) {}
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

// Every "sound..." source records its plays into one log; there is no music.
class RecordingSounds : public Audio {
public:
    AudioSource* FindSource(std::string_view name) override {
        if (!name.starts_with("sound")) return nullptr;
        auto& source = m_sources[std::string(name)];
        if (!source) source = std::make_unique<RecordingSound>(std::string(name), played);
        return source.get();
    }
    std::vector<std::string> played;

private:
    std::map<std::string, std::unique_ptr<RecordingSound>> m_sources;
};

using Strings = std::vector<std::string>;

class ColorsTest : public ::testing::Test {
protected:
    // Starts the game on a device holding these saved values ("Coins", "Color5", ...).
    void Start(std::initializer_list<std::pair<const char*, int>> saved = {}) {
        for (const auto& [key, value] : saved) host.world().preferences.SetInt(key, value);
        std::string error;
        ASSERT_TRUE(host.Start(&error)) << error;
    }

    void ReachStageSelect() {
        ASSERT_TRUE(host.RunUntil([&] { return game().m_gameState == GameState::Welcome; }, 600));
        host.Run(0.25f);
        host.Press("OnWelcomeStartPromptPressed");
        ASSERT_EQ(game().m_gameState, GameState::StageSelect);
    }

    void OpenShop() {
        ReachStageSelect();
        sounds.played.clear();
        host.Press("OnStageSelectColorsPressed");
        ASSERT_EQ(game().m_gameState, GameState::ColorsShop);
    }

    // Presses an arrow until the shop shows `scheme`.
    void BrowseTo(int scheme) {
        for (int n = 0; n < kColorSchemeCount && game().m_colorShopActiveColor != scheme; ++n)
            host.Press("OnColorsShopRightPressed");
        ASSERT_EQ(game().m_colorShopActiveColor, scheme);
        sounds.played.clear();
    }

    Game& game() { return host.game(); }
    std::string Text(std::string_view element) const { return host.Find(element)->text->text; }
    float Now() { return host.world().time.FrameClock(); }

    const RecordedEvent* Event(std::string_view name) {
        for (const RecordedEvent& e : host.world().analytics.events)
            if (e.name == name) return &e;
        return nullptr;
    }

    RecordingSounds sounds;
    HeadlessHost host{HeadlessOptions{.audio = &sounds}};
};

}  // namespace zorblent::testing_colors
