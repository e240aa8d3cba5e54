// Every part of the game is built: no start and no handler says "Not built yet", in any build (the
// line that once marked a part that did nothing, so a silent button was not taken for a working one).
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

TEST_F(ControllerTest, StartingSaysNoPartIsNotBuilt) {
    ReachWelcome();
    EXPECT_TRUE(NotBuiltLines(host.world().app.logLines).empty());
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
