// Sharing a screenshot with a one-line boast. The buttons leave the screen for one frame and a
// title takes their place; once that frame is drawn the platform writes it as Zorblent.png, the
// share sheet gets the picture and the text, and the screen is entered anew, which shows again
// everything that was hidden.
#include <string>

#include "game/Game.h"

namespace zorblent {

namespace {

using Ref = Element* Game::*;

// What the picture leaves out: every button and the coin wallet. The sign-in button is among them,
// though the rule that shows it rests during the share: a signed-out player's picture would show it.
constexpr Ref kHiddenForTheShot[] = {
    &Game::gameOverShareAndroid,
    &Game::stageSelectShareAndroid,
    &Game::stageSelectLeaderboard,
    &Game::welcomeSignIn,
    &Game::stageSelectTopLeaderboard,
    &Game::gameOverStageSelect,
    &Game::coinWallet,
    &Game::gameOverRetryPrompt,
    &Game::gameOverNextPrompt,
    &Game::gameOverFreeGiftPrompt,
    &Game::gameOverColors,
    &Game::gameOverNextColor,
    &Game::gameOverNewColorAvailable,
    &Game::backButton,
    &Game::stageSelectLeft,
    &Game::stageSelectRight,
    &Game::stageSelectColors,
    &Game::stageSelectStartPrompt,
};

void Hide(Element* e) {
    if (e != nullptr) e->SetActive(false);
}

}  // namespace

EventParams& Game::AddShareSummary(EventParams& params) const {
    const auto d = static_cast<std::size_t>(m_difficulty);
    return params.Add("difficulty", DifficultyName(m_difficulty))
        .Add("time", m_lastTime)
        .Add("coins", m_coins)
        .Add("coinsTotal", m_coinsTotal)
        .Add("coinsTotalGameplay", m_coinsTotalGameplay)
        .Add("coinsTotalReward", m_coinsTotalReward)
        .Add("colorsOwned", static_cast<int>(m_listColorsOwned.size()))
        .Add("bestTime", m_bestTime[d])
        .Add("attempts", m_attempts[d]);
}

// A press that reaches a share button of a screen no longer shown (a stale press) shares nothing:
// it would capture another screen and then jump back to this one.
void Game::OnGameOverSharePressed() {
    if (m_gameState != GameState::GameOver) return;
    EventParams params;
    SendEvent("gameOverShare", AddShareSummary(params));
    if (!m_screenshotProcessing) ShareScreenshot(false);
}

void Game::OnStageSelectSharePressed() {
    if (m_gameState != GameState::StageSelect) return;
    EventParams params;
    SendEvent("stageSelectShare", AddShareSummary(params));
    if (!m_screenshotProcessing) ShareScreenshot(true);
}

std::string Game::ShareMessage(bool stageSelect) {
    const auto d = static_cast<std::size_t>(m_difficulty);
    const std::string best(GetTimeString(m_bestTime[d]));
    const std::string_view stage = m_difficultyNames[d];
    std::string message;
    if (stageSelect || m_lastTime == m_bestTime[d]) {
        message = best + "s on #zorblent " + std::string(stage) + ".";
    } else {
        message = std::string(GetTimeString(m_lastTime)) + "s on #zorblent " + std::string(stage) + ". My best is " +
                  best + "s.";
    }
    return message;
}

void Game::ShareScreenshot(bool stageSelect) {
    m_screenshotProcessing = true;
    for (Ref ref : kHiddenForTheShot) Hide(this->*ref);
    if (shareTitle != nullptr) shareTitle->SetActive(true);
    Hide(stageSelectTitle);
    Hide(gameOverTitle);
    const GameState screen = m_gameState;
    const std::string path = m_platform.app.PersistentDataPath() + "/" + std::string(m_screenshotFileName);
    m_platform.app.CaptureFrame(path, [this, stageSelect, screen, path](bool written) {
        FinishShareScreenshot(stageSelect, screen, path, written);
    });
}

// The picture is shared only when it was written; a screen left meanwhile (a press between the
// share and the drawn frame) is not entered again, and its capture is not shared, as it may show
// the other screen.
void Game::FinishShareScreenshot(bool stageSelect, GameState screen, const std::string& path, bool written) {
    const bool stillThere = m_gameState == screen;
    if (written && stillThere && !m_platform.app.IsEditor()) {
        const std::string message = ShareMessage(stageSelect);
        const std::string& link = m_platform.settings.shareLink;
        const std::string text = link.empty() ? message : message + "\n" + link;
        m_platform.shareSheet.Share(text, path, "", message);
    } else if constexpr (kDevelopmentBuild) {
        if (!written) Log("Share: the screenshot " + path + " could not be written");
    }
    m_screenshotProcessing = false;
    if (shareTitle != nullptr) shareTitle->SetActive(false);
    if (stillThere) SetGameState(stageSelect ? GameState::StageSelect : GameState::GameOver);
}

}  // namespace zorblent
