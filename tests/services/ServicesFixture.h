// A started game on the headless host with saved progress of a known player, and helpers to read
// what it sent to the analytics service and asked of the game services.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "hosts/headless/HeadlessHost.h"

namespace zorblent {

class ServicesTest : public ::testing::Test {
public:
    using Prefs = std::vector<std::pair<std::string, float>>;

    // Names ending in "Time" are saved as floats, the rest as ints.
    void Start(const Prefs& prefs = {}, HeadlessOptions options = {}) {
        host = std::make_unique<HeadlessHost>(options);
        for (const auto& [key, value] : prefs) {
            if (key.find("Time") != std::string::npos && key.find("Reported") == std::string::npos) {
                host->world().preferences.SetFloat(key, value);
            } else {
                host->world().preferences.SetInt(key, static_cast<int>(value));
            }
        }
        std::string error;
        ASSERT_TRUE(host->Start(&error)) << error;
    }

    Game& game() { return host->game(); }
    ScriptedGameServices& services() { return host->world().gameServices; }
    const BuildSettings& settings() { return host->world().settings; }

    void ReachWelcome() {
        ASSERT_TRUE(host->RunUntil([&] { return game().m_gameState == GameState::Welcome; }, 600));
    }
    void ReachStageSelect() {
        ReachWelcome();
        host->Run(0.25f);
        host->Press("OnWelcomeStartPromptPressed");
        ASSERT_EQ(game().m_gameState, GameState::StageSelect);
    }
    // Enters a state directly and lets its guard time pass.
    void Enter(GameState state, float seconds = 0.25f) {
        game().SetGameState(state);
        host->Run(seconds);
    }

    // "name:type=value, ..." of the last event of that name; "(none)" when none was sent.
    std::string LastEvent(std::string_view name) const {
        const auto& events = host->world().analytics.events;
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->name != name) continue;
            std::string text;
            for (std::size_t i = 0; i < it->params.size(); ++i) {
                if (i > 0) text += ", ";
                text += it->params[i].first + ":" + it->types[i] + "=" + it->params[i].second;
            }
            return text;
        }
        return "(none)";
    }
    int Count(std::string_view name) const {
        int n = 0;
        for (const RecordedEvent& e : host->world().analytics.events) n += e.name == name ? 1 : 0;
        return n;
    }

    std::unique_ptr<HeadlessHost> host;
};

}  // namespace zorblent
