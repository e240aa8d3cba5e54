// The options screen: the music's and the effects' volume in steps, the switch for fewer flashes
// and less motion, the analytics switch and, where the host has a window, full screen. Each
// change is heard or seen at once and saved the moment it is made, like the progress.
#include <algorithm>
#include <charconv>

#include "game/Game.h"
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

void Game::OnOptionsFullScreenPressed() {
    if (m_gameState != GameState::Options || !m_platform.app.HasWindow()) return;
    m_fullScreen = !m_fullScreen;
    m_platform.preferences.SetInt(keys::kFullScreen, m_fullScreen ? 1 : 0);
    m_platform.app.SetFullScreen(m_fullScreen);
    RefreshOptionsContents();
    PlaySound(soundUIAccept);
}

}  // namespace zorblent
