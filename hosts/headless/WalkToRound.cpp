/*
 * Waits for a menu, presses the game's handlers by name with pauses between them, and reports the
 * state reached if a step gets stuck.
 */
#include "hosts/headless/WalkToRound.h"

namespace zorblent {

bool WalkToRound(HeadlessHost& host, Difficulty stage, int trackSeed, std::string* stoppedAt) {
    Game& game = host.game();
    const auto stop = [&]() {
        if (stoppedAt != nullptr) *stoppedAt = std::string(GameStateName(game.m_gameState));
        return false;
    };
    constexpr float kPastTheButtonGuards = 0.25f;
    if (!host.RunUntil(
            [&] { return game.m_gameState == GameState::Welcome || game.m_gameState == GameState::StageSelect; }))
        return stop();
    if (game.m_gameState == GameState::Welcome) {
        host.Run(kPastTheButtonGuards);
        host.Press("OnWelcomeStartPromptPressed");
    }
    for (int presses = 0; game.m_gameState == GameState::StageSelect && game.m_difficulty != stage; ++presses) {
        // After kDifficultyCount presses without reaching the stage the walk ends, so a stage the
        // arrows cannot reach gives false instead of looping forever.
        if (presses == kDifficultyCount) return stop();
        host.Press("OnStageSelectRightPressed");
        host.Frame();
    }
    host.Run(kPastTheButtonGuards);
    host.world().random.InitState(trackSeed);
    host.Press("OnStageSelectStartPromptPressed");
    return game.m_gameState == GameState::Playing || stop();
}

}  // namespace zorblent
