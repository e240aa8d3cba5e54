// The options screen: the music's and the effects' volume in steps, the switch for fewer flashes
// and less motion, the analytics switch and, where the host has a window, full screen. Each
// change is heard or seen at once and saved the moment it is made, like the progress.
#include <algorithm>
#include <charconv>

#include "game/Game.h"
#include "game/progress/AudioCalibration.h"
#include "game/progress/PreferenceKeys.h"

namespace zorblent {

namespace {

Vec3 ToggleScale(bool on) {
    return on ? Vec3{1.0f, 1.0f, 1.0f} : Vec3{-1.0f, 1.0f, 1.0f};
}

// "70%" from a volume in steps, into `buffer`.
std::string_view PercentText(int steps, int maxSteps, std::array<char, 8>& buffer) {
    char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, steps * 100 / maxSteps).ptr;
    *end++ = '%';
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

// "+20 MS", "-5 MS", "0 MS" into `buffer`.
std::string_view OffsetText(int ms, std::array<char, 16>& buffer) {
    char* p = buffer.data();
    if (ms > 0) *p++ = '+';
    p = std::to_chars(p, buffer.data() + buffer.size() - 3, ms).ptr;
    *p++ = ' ';
    *p++ = 'M';
    *p++ = 'S';
    return {buffer.data(), static_cast<std::size_t>(p - buffer.data())};
}

// A saved volume, or full volume when the saved one is out of range (a damaged file).
int SavedVolume(const PreferencesStore& store, std::string_view key) {
    const int steps = store.GetInt(key, Game::kVolumeSteps);
    return steps >= 0 && steps <= Game::kVolumeSteps ? steps : Game::kVolumeSteps;
}

}  // namespace

void Game::LoadOptions() {
    PreferencesStore& store = m_platform.preferences;
    m_musicVolume = SavedVolume(store, keys::kMusicVolume);
    m_effectsVolume = SavedVolume(store, keys::kEffectsVolume);
    m_fewerFlashes = store.GetInt(keys::kFewerFlashes, 0) == 1;
    m_analyticsOn = store.GetInt(keys::kAnalyticsOff, 0) != 1;
    m_fullScreen = store.GetInt(keys::kFullScreen, 0) == 1;
    m_flashWarningSeen = store.GetInt(keys::kFlashWarningSeen, 0) == 1;
    const int offset = store.GetInt(keys::kAudioOffset, 0);
    m_audioOffsetMs = offset >= -kMaxAudioOffsetMs && offset <= kMaxAudioOffsetMs ? offset : 0;
    LoadKeyBindings();
    ApplyVolumes();
    if (m_platform.app.HasWindow() && m_fullScreen) m_platform.app.SetFullScreen(true);
}

void Game::ApplyVolumes() {
    const float music = static_cast<float>(m_musicVolume) / static_cast<float>(kVolumeSteps);
    const float effects = static_cast<float>(m_effectsVolume) / static_cast<float>(kVolumeSteps);
    for (AudioSource* s : {musicEasy, musicMedium, musicHard, musicInsane, musicLudicrous})
        if (s != nullptr) s->SetVolume(music);
    for (AudioSource* s : {soundUIAccept, soundUIDenied, soundUICycle, soundUIWelcome, soundPlayerDead,
                           soundPlayerExpand, soundCongratulations, soundNewRecord, soundNewUnlock, soundCoin})
        if (s != nullptr) s->SetVolume(effects);
}

void Game::RefreshOptionsContents() {
    std::array<char, 8> buffer;
    SetText(optionsMusicValue, PercentText(m_musicVolume, kVolumeSteps, buffer));
    SetText(optionsEffectsValue, PercentText(m_effectsVolume, kVolumeSteps, buffer));
    optionsCalmToggleImage->localScale = ToggleScale(m_fewerFlashes);
    flashWarningCalmToggleImage->localScale = ToggleScale(m_fewerFlashes);
    optionsAnalyticsToggleImage->localScale = ToggleScale(m_analyticsOn);
    optionsFullScreenToggleImage->localScale = ToggleScale(m_fullScreen);
    optionsFullScreen->SetActive(m_gameState == GameState::Options && m_platform.app.HasWindow());
    optionsKeys->SetActive(m_gameState == GameState::Options && m_platform.app.HasWindow());
    std::array<char, 16> offset;
    SetText(optionsOffsetValue, OffsetText(m_audioOffsetMs, offset));
    SetText(calibrationValue, OffsetText(m_audioOffsetMs, offset));
}

// The calibration plays the current stage's music, whose beat is the stage's, and takes each tap
// (a press of its pad, a confirm key) at the music's position.
void Game::EnterCalibration() {
    m_calibrationTapCount = 0;
    if (m_musicCurrent != nullptr && !m_musicCurrent->IsPlaying()) m_musicCurrent->Play();
    RefreshOptionsContents();
}

void Game::OnCalibrationTapPressed() {
    if (m_gameState != GameState::Calibration) return;
    const float at = m_musicCurrent != nullptr ? m_musicCurrent->Time() : m_stateTimer;
    if (m_calibrationTapCount < static_cast<int>(m_calibrationTaps.size()))
        m_calibrationTaps[static_cast<std::size_t>(m_calibrationTapCount++)] = at;
    const std::optional<int> offset = AudioOffsetFromTaps(
        std::span<const float>(m_calibrationTaps.data(), static_cast<std::size_t>(m_calibrationTapCount)),
        m_musicBeatTime);
    if (!offset) return;
    m_audioOffsetMs = *offset;
    m_platform.preferences.SetInt(keys::kAudioOffset, m_audioOffsetMs);
    RefreshOptionsContents();
}

void Game::TickOptions() {
    if (m_platform.time.Input().KeyDown(Key::Escape)) OnBackButton();
}

namespace {

// One step of a volume, kept within its range, heard at once and saved. The effects' steps play
// a sound at the new volume, so the player hears what was chosen.
void StepVolume(Game& g, int& steps, std::string_view key, int by, bool effects) {
    if (g.m_gameState != GameState::Options) return;
    const int next = std::clamp(steps + by, 0, Game::kVolumeSteps);
    if (next == steps) return g.PlaySound(g.soundUIDenied);
    steps = next;
    g.m_platform.preferences.SetInt(key, steps);
    g.ApplyVolumes();
    g.RefreshOptionsContents();
    if (effects) g.PlaySound(g.soundUICycle);
}

}  // namespace

void Game::OnWelcomeOptionsPressed() {
    if (m_gameState != GameState::Welcome) return;
    SetGameState(GameState::Options);
    PlaySound(soundUIAccept);
}

void Game::OnOptionsMusicDownPressed() {
    StepVolume(*this, m_musicVolume, keys::kMusicVolume, -1, false);
}

void Game::OnOptionsMusicUpPressed() {
    StepVolume(*this, m_musicVolume, keys::kMusicVolume, 1, false);
}

void Game::OnOptionsEffectsDownPressed() {
    StepVolume(*this, m_effectsVolume, keys::kEffectsVolume, -1, true);
}

void Game::OnOptionsEffectsUpPressed() {
    StepVolume(*this, m_effectsVolume, keys::kEffectsVolume, 1, true);
}

// Also the switch beside the warning about flashing on the welcome screen.
namespace {

// The manual adjustment, in steps either way of what the calibration found.
void StepOffset(Game& g, int by) {
    if (g.m_gameState != GameState::Options) return;
    const int next =
        std::clamp(g.m_audioOffsetMs + by * Game::kAudioOffsetStepMs, -kMaxAudioOffsetMs, kMaxAudioOffsetMs);
    if (next == g.m_audioOffsetMs) return g.PlaySound(g.soundUIDenied);
    g.m_audioOffsetMs = next;
    g.m_platform.preferences.SetInt(keys::kAudioOffset, next);
    g.RefreshOptionsContents();
    g.PlaySound(g.soundUICycle);
}

}  // namespace

void Game::OnOptionsOffsetDownPressed() {
    StepOffset(*this, -1);
}

void Game::OnOptionsOffsetUpPressed() {
    StepOffset(*this, 1);
}

void Game::OnOptionsCalibratePressed() {
    if (m_gameState != GameState::Options) return;
    SetGameState(GameState::Calibration);
    PlaySound(soundUIAccept);
}

void Game::OnOptionsCalmPressed() {
    if (m_gameState != GameState::Options && !(m_gameState == GameState::Welcome && flashWarning->IsShown())) return;
    m_fewerFlashes = !m_fewerFlashes;
    m_platform.preferences.SetInt(keys::kFewerFlashes, m_fewerFlashes ? 1 : 0);
    RefreshOptionsContents();
    PlaySound(soundUIAccept);
}

void Game::OnOptionsAnalyticsPressed() {
    if (m_gameState != GameState::Options) return;
    m_analyticsOn = !m_analyticsOn;
    m_platform.preferences.SetInt(keys::kAnalyticsOff, m_analyticsOn ? 0 : 1);
    RefreshOptionsContents();
    PlaySound(soundUIAccept);
}

namespace {

// Full screen or window, as the player chose it last, saved for the next start.
void ToggleFullScreen(Game& g) {
    g.m_fullScreen = !g.m_fullScreen;
    g.m_platform.preferences.SetInt(keys::kFullScreen, g.m_fullScreen ? 1 : 0);
    g.m_platform.app.SetFullScreen(g.m_fullScreen);
    g.RefreshOptionsContents();
}

}  // namespace

void Game::OnOptionsFullScreenPressed() {
    if (m_gameState != GameState::Options || !m_platform.app.HasWindow()) return;
    ToggleFullScreen(*this);
    PlaySound(soundUIAccept);
}

// The window's own key for full screen (F11), on every screen: the same setting as the switch,
// so the options show and the next start keeps what the key chose.
void Game::OnFullScreenKeyPressed() {
    if (m_platform.app.HasWindow()) ToggleFullScreen(*this);
}

}  // namespace zorblent
