// The parts not built yet do nothing, and a development build says so each time one would have
// acted, so a silent button is never mistaken for a working one; a release build logs nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/controller/ControllerFixture.h"

namespace zorblent {
namespace {

constexpr std::string_view kPrefix = "Not built yet: ";

std::vector<std::string> NotBuiltLines(const std::vector<std::string>& log) {
    std::vector<std::string> lines;
    std::copy_if(log.begin(), log.end(), std::back_inserter(lines),
                 [](const std::string& line) { return line.starts_with(kPrefix); });
    return lines;
}

TEST_F(ControllerTest, StartingSaysWhichPartsAreNotBuilt) {
    ReachWelcome();
    const std::vector<std::string> lines = NotBuiltLines(host.world().app.logLines);
    const auto logged = [&](std::string_view part) {
        return std::find(lines.begin(), lines.end(), std::string(kPrefix) + std::string(part)) != lines.end();
    };
    EXPECT_FALSE(logged("the scene's motion behaviours (read, not run)")) << "they run now";
    EXPECT_EQ(logged("fitting texts to their boxes"), kDevelopmentBuild);
    if (!kDevelopmentBuild) {
        EXPECT_TRUE(lines.empty());
    }
}

// The services' handlers are built: none of them says otherwise, on its screen or elsewhere.
TEST_F(ControllerTest, TheServicesHandlersNoLongerSayNotBuilt) {
    ReachStageSelect();
    Game& g = game();
    g.m_signedInStatus = SignedInStatus::SignedIn;
    host.world().gameServices.authenticated = true;
    g.m_reviewNaggedThisSession = true;
    struct Row {
        GameState state;
        const char* handler;
    };
    const Row rows[] = {
        {GameState::Credits, "OnCreditsGameBy"},
        {GameState::Credits, "OnCreditsWebsite"},
        {GameState::Welcome, "OnCreditsWebsite"},
        {GameState::GameOver, "OnGameOverSharePressed"},
        {GameState::StageSelect, "OnStageSelectSharePressed"},
        {GameState::ReviewPrompt, "OnReviewYes"},
        {GameState::StageSelect, "OnReviewYes"},
        {GameState::Welcome, "OnWelcomeAchievementsPressed"},
        {GameState::StageSelect, "OnStageSelectLeaderboardPressed"},
    };
    for (const Row& row : rows) {
        g.SetGameState(row.state);
        g.m_stateTimer = 0.6f;
        const std::size_t before = NotBuiltLines(host.world().app.logLines).size();
        ASSERT_TRUE(host.Press(row.handler)) << row.handler;
        EXPECT_EQ(NotBuiltLines(host.world().app.logLines).size(), before)
            << row.handler << " on " << GameStateName(row.state);
    }
}

}  // namespace
}  // namespace zorblent
