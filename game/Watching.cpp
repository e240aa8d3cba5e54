// A game that the host's replay viewer plays a replay on shows the watching controls over the
// round, and its handlers only note what the player asked for: the viewer reads the notes and
// decides which of the replay's frames to play. Nothing here is read by the round's rules, so
// watching a replay plays it exactly as the round went.
#include <string>

#include "game/Game.h"

namespace zorblent {

namespace {

constexpr Color kFastColor{1.0f, 0.784f, 0.239f, 1.0f};  // gold: the speed icon lit while the replay runs fast

}  // namespace

void Game::BeginWatching() {
    m_watching = true;
    m_watchingPaused = m_watchingFast = m_watchingLeft = m_watchingAgain = m_watchingEnded = false;
    watching->SetActive(true);
    SetText(watchingTitleText, GetText("REPLAY"));
    ApplyTextBestFit(watchingTitleText);
    // The stage until the host names whose run it is (a board's runs are named by the board).
    SetText(watchingRunText, GetText(m_difficultyNames[static_cast<std::size_t>(m_difficulty)]));
    ApplyTextBestFit(watchingRunText);
    RefreshWatchingControls();
}

void Game::NameWatchedRun(std::string_view playerName) {
    std::string text(GetText(m_difficultyNames[static_cast<std::size_t>(m_difficulty)]));
    text += '\n';
    text += playerName.empty() ? GetText("YOUR BEST") : playerName;
    SetText(watchingRunText, text);
    // A name may be in any script: what the face cannot draw shows as "?", never as a box.
    if (watchingRunText->text) SanitizeTextForFont(watchingRunText, m_platform.fonts.Find(watchingRunText->text->font));
    ApplyTextBestFit(watchingRunText);
}

void Game::ShowWatchingEnd() {
    m_watchingEnded = true;
    std::string text(GetText(m_difficultyNames[static_cast<std::size_t>(m_difficulty)]));
    text += '\n';
    text += GetTimeString(m_lastTime > 0.0f ? m_lastTime : m_timer);
    SetText(watchingRunText, text);
    ApplyTextBestFit(watchingRunText);
    RefreshWatchingControls();
}

void Game::RefreshWatchingControls() {
    // At the end only leaving and watching again are offered.
    watchingPause->SetActive(!m_watchingEnded);
    watchingSpeed->SetActive(!m_watchingEnded);
    watchingAgain->SetActive(m_watchingEnded);
    watchingPauseIcon->SetActive(!m_watchingPaused);
    watchingPlayIcon->SetActive(m_watchingPaused);
    watchingSpeedIcon->image->color = m_watchingFast ? kFastColor : Color::White();
}

void Game::OnWatchingPausePressed() {
    if (!m_watching) return;
    m_watchingPaused = !m_watchingPaused;
    RefreshWatchingControls();
}

void Game::OnWatchingSpeedPressed() {
    if (!m_watching) return;
    m_watchingFast = !m_watchingFast;
    RefreshWatchingControls();
}

void Game::OnWatchingLeavePressed() {
    if (m_watching) m_watchingLeft = true;
}

void Game::OnWatchingAgainPressed() {
    if (m_watching && m_watchingEnded) m_watchingAgain = true;
}

}  // namespace zorblent
