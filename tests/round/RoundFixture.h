// A started game on the headless host whose round fields the tests set by hand, and helpers that
// feed one frame's input snapshot straight to the game's clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hosts/headless/HeadlessHost.h"
#include "tests/round/ScriptedAudio.h"

namespace zorblent {

class RoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(host.Start(&error)) << error;
        Game& g = game();
        g.m_track.assign(Game::m_trackLength, 0);
        g.m_trackReward.assign(Game::m_trackLength, 0);
        g.m_trackShapeIndex.assign(Game::m_trackLength, -1);
        SetTempo(120.0f);
        g.m_gameState = GameState::Playing;
        g.m_timer = 0.0f;
    }

    Game& game() { return host.game(); }

    void SetTempo(float bpm) {
        Game& g = game();
        g.m_musicBPM = bpm;
        g.m_musicBeatTime = 60.0f / bpm;
        g.m_musicSixteenthTime = g.m_musicBeatTime * 0.25f;
        g.m_musicMeasureTime = g.m_musicBeatTime * 4.0f;
    }

    // The snapshot the game reads this frame, with the frame delta (before the time scale).
    void Feed(FrameInput input, float delta) {
        input.unscaledDeltaTime = delta;
        host.world().time.BeginFrame(input);
    }

    HeadlessHost host;
};

}  // namespace zorblent
