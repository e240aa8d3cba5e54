// A started game on the headless host, with helpers to reach a screen the way a player would.
#pragma once

#include <gtest/gtest.h>

#include "hosts/headless/HeadlessHost.h"

namespace zorblent {

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host.Start(&error)) << error;
    }

    Game& game() { return host.game(); }

    // Splash screen until the welcome screen shows.
    void ReachWelcome() {
        ASSERT_TRUE(host.RunUntil([&] { return game().m_gameState == GameState::Welcome; }, 600));
    }

    void ReachStageSelect() {
        ReachWelcome();
        host.Run(0.25f);
        host.Press("OnWelcomeStartPromptPressed");
        ASSERT_EQ(game().m_gameState, GameState::StageSelect);
    }

    HeadlessHost host;
};

}  // namespace zorblent
