// A game that the host's replay viewer plays a replay on shows the watching controls over the
// round, and its handlers only note what the player asked for: the viewer reads the notes and
// decides which of the replay's frames to play. Nothing here is read by the round's rules, so
// watching a replay plays it exactly as the round went.
#include "game/Game.h"

namespace zorblent {

namespace {

constexpr Color kFastColor{1.0f, 0.784f, 0.239f, 1.0f};  // gold: the speed icon lit while the replay runs fast

}  // namespace

void Game::BeginWatching() {
    m_watching = true;
    m_watchingPaused = m_watchingFast = m_watchingLeft = false;
    watching->SetActive(true);
    SetText(watchingTitleText, GetText("REPLAY"));
    ApplyTextBestFit(watchingTitleText);
    RefreshWatchingControls();
}

void Game::RefreshWatchingControls() {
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

}  // namespace zorblent
