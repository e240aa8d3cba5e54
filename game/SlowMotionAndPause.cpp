// The two aids that change the flow of a round's time.
//
// Slow motion halves the round clock and the music's pitch for as long as the player pays one coin
// per beat (the charge is taken in the track pass, ChargeSlowMotion). Pause freezes the frame step
// through the engine's time scale; in a round it shows a blinking sign and resumes only after a
// 3-2-1 countdown on the real-time clock, which the time scale does not stop. Outside a round the
// pause is a plain freeze with no overlay.
#include <array>
#include <charconv>

#include "game/Game.h"

namespace zorblent {

namespace {

constexpr float kNormalPitch = 1.0f;
constexpr float kCountdownSeconds = 3.0f;
constexpr float kPauseSignBlinksPerSecond = 3.0f;
constexpr int kCountdownFontSize = 90;
constexpr std::string_view kPauseSign = "\u2590\u2590 ";

// Describes the state after the press, also after a refusal.
void SendSlowMotionPressed(Game& game) {
    const auto stage = static_cast<std::size_t>(game.m_difficulty);
    EventParams params;
    params.Add("newSlowMotionState", game.m_slowMotion)
        .Add("time", game.m_timer)
        .Add("difficulty", DifficultyName(game.m_difficulty))
        .Add("bestTime", game.m_bestTime[stage])
        .Add("attempts", game.m_attempts[stage])
        .Add("coins", game.m_coins)
        .Add("coinsTotal", game.m_coinsTotal)
        .Add("colorsOwned", static_cast<int>(game.m_listColorsOwned.size()));
    game.SendEvent("playingSlowMotion", params);
}

// "3", "2", "1" over the overlay, one per real second.
void ShowCountdown(Game& game, float elapsed) {
    const int remaining = static_cast<int>(kCountdownSeconds) - static_cast<int>(elapsed);
    std::array<char, 8> buffer{};
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), remaining).ptr;
    game.SetText(game.playingPausedTextText,
                 std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
    game.playingPausedTextText->text->fontSize = kCountdownFontSize;
    game.playingPausedText->SetActive(true);
}

void Unfreeze(Game& game) {
    game.m_applicationPaused = false;
    game.m_platform.time.SetTimeScale(1.0f);
    game.playingPaused->SetActive(false);
    game.playingPausedLeaveConfirm->SetActive(false);
    if (game.m_musicCurrent != nullptr) game.m_musicCurrent->UnPause();
    AudioSource* expand = game.soundPlayerExpand;
    if (expand != nullptr && expand->Time() > 0.0f) expand->UnPause();
}

void Resume(Game& game) {
    Unfreeze(game);
    game.PlaySound(game.soundUIAccept);
}

}  // namespace

void Game::SetSlowMotion(bool slowMotion) {
    if (slowMotion && m_coins <= 0) {
        PlaySound(soundUIDenied);
        m_coinBounceTime = m_platform.time.FrameClock();
        return;
    }
    m_slowMotion = slowMotion;
    // The music slows as the round clock does, so that it stays on the beat of the track.
    const float pitch = m_slowMotion ? m_slowMotionRate : kNormalPitch;
    if (m_musicCurrent != nullptr && m_musicCurrent->Clip() != nullptr) m_musicCurrent->SetPitch(pitch);
    if (soundPlayerExpand != nullptr && soundPlayerExpand->IsPlaying()) soundPlayerExpand->SetPitch(pitch);
}

// Like every handler it belongs to its screen: outside a round it does nothing.
void Game::OnPlayingSlowMotionPressed() {
    if (m_gameState != GameState::Playing) return;
    SetSlowMotion(!m_slowMotion);
    SendSlowMotionPressed(*this);
}

void Game::OnAppPause(bool paused) {
    // A round entered while a menu was frozen (a press delivered while the app was away) has no
    // pause overlay to resume from; coming back ends that freeze as it would on the menu.
    const bool frozenWithoutOverlay = m_applicationPaused && !playingPaused->ActiveSelf();
    if (m_gameState != GameState::Playing || (!paused && frozenWithoutOverlay)) {
        m_applicationPaused = paused;
        m_platform.time.SetTimeScale(paused ? 0.0f : 1.0f);
        return;
    }
    // Returning to the foreground leaves a round paused until the player asks to resume.
    if (!paused) return;
    m_pausedCountdownTime = -1.0f;
    m_applicationPaused = true;
    m_platform.time.SetTimeScale(0.0f);
    SetText(playingPausedTextText, kPauseSign);
    playingPaused->SetActive(true);
    if (m_musicCurrent != nullptr) m_musicCurrent->Pause();
    if (soundPlayerExpand != nullptr && soundPlayerExpand->IsPlaying()) soundPlayerExpand->Pause();
    PlaySound(soundUIAccept);
}

// Pauses a running round; on a paused one starts the countdown, once.
void Game::OnPlayingPausedPressed() {
    if (m_gameState != GameState::Playing) return;
    if (!m_applicationPaused) {
        OnAppPause(true);
        return;
    }
    if (m_pausedCountdownTime < 0.0f) m_pausedCountdownTime = m_platform.time.RealTimeSinceStartup();
    playingPausedLeaveConfirm->SetActive(false);
}

// Leaving from the pause takes a second press, so a stray touch does not end a good round. The
// second ends it at once as a miss at the paused moment would: its time is scored, the coins it
// paid are kept and the game-over screen follows. A replay holds both presses, so the round's
// checker and its watchers end it the same way.
void Game::OnPlayingLeavePressed() {
    if (m_gameState != GameState::Playing || !m_applicationPaused || !playingPaused->ActiveSelf()) return;
    if (!playingPausedLeaveConfirm->ActiveSelf()) {
        playingPausedLeaveConfirm->SetActive(true);
        m_pausedCountdownTime = -1.0f;
        PlaySound(soundUIDenied);
        return;
    }
    Unfreeze(*this);
    EndRound();
}

void Game::TickPaused() {
    if (!playingPaused->ActiveSelf()) return;
    const float now = m_platform.time.RealTimeSinceStartup();
    if (m_pausedCountdownTime < 0.0f) {
        playingPausedText->SetActive(static_cast<int>(now * kPauseSignBlinksPerSecond) % 2 == 0);
        return;
    }
    const float elapsed = now - m_pausedCountdownTime;
    if (elapsed >= kCountdownSeconds) {
        Resume(*this);
        return;
    }
    ShowCountdown(*this, elapsed);
}

}  // namespace zorblent
