// The stage select: one stage at a time over its moving menu track, browsed with two arrows. A
// stage is playable once the stage before it was survived for a minute; no unlock flag is stored,
// the rule is applied to the best times whenever the screen is refreshed.
#include <charconv>
#include <cmath>
#include <cstdio>

#include "game/Game.h"
#include "game/progress/StageUnlock.h"
#include "game/text/Placeholders.h"

namespace zorblent {

namespace {

AudioSource* StageMusic(const Game& g, Difficulty d) {
    switch (d) {
        case Difficulty::Easy:
            return g.musicEasy;
        case Difficulty::Medium:
            return g.musicMedium;
        case Difficulty::Hard:
            return g.musicHard;
        case Difficulty::Insane:
            return g.musicInsane;
        default:
            return g.musicLudicrous;
    }
}

}  // namespace

void Game::SetDifficulty(Difficulty newDifficulty) {
    LoadMusic(false);
    m_difficulty = newDifficulty;
    GenerateNewTrack(newDifficulty, true);
    RefreshStageSelectContents();
    m_musicCurrent = StageMusic(*this, newDifficulty);
    LoadMusic(true);
}

void Game::LoadMusic(bool load) {
    if (m_musicCurrent == nullptr) return;
    AudioClip* clip = m_musicCurrent->Clip();
    if (clip == nullptr) return;
    if (load) {
        clip->LoadAudioData();
    } else {
        clip->UnloadAudioData();
    }
}

void Game::RefreshStageSelectContents() {
    const int d = static_cast<int>(m_difficulty);
    const auto di = static_cast<std::size_t>(d);
    const bool unlocked = d == 0 || m_bestTime[di - 1] >= kUnlockAtSeconds;
    if (!unlocked) {
        // A light red: a pure red is too dark to read on the notice's dark plate.
        std::string message = "<color=\"#ff8080\">(";
        message += GetText("LOCKED");
        message += ")</color>   ";
        std::string body(GetText("REACH {0} SECONDS IN {1} TO UNLOCK"));
        FillPlaceholder(body, "{0}", std::to_string(m_unlockTime));
        FillPlaceholder(body, "{1}", GetText(m_difficultyNames[di - 1]));
        message += body;
        SetText(stageSelectLockedText, message);
        ApplyTextBestFit(stageSelectLockedText);
    }
    SetText(stageSelectDifficultyTextText, GetText(m_difficultyNames[di]));
    ApplyTextBestFit(stageSelectDifficultyTextText);
    SetText(stageSelectDifficultyDescriptionText, GetText(m_difficultyDescriptions[di]));
    ApplyTextBestFit(stageSelectDifficultyDescriptionText);
    SetText(stageSelectDifficultyBestValueText, GetTimeString(m_bestTime[di]));
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, m_attempts[di]).ptr;
    SetText(stageSelectDifficultyAttemptsValueText, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));

    if (m_gameState != GameState::StageSelect) return;
    stageSelectTopLeaderboard->SetActive(false);
    const bool playable = unlocked || (m_unlockAllCount / 10) % 2 == 1;
    stageSelectStartPrompt->SetActive(playable);
    stageSelectLocked->SetActive(!playable);
    stageSelectShareAndroid->SetActive(playable && m_bestTime[di] > 0.0f);
    stageSelectShareiOS->SetActive(false);
    // A best round is offered while the stage has a best time (a reset of the progress leaves the
    // kept replays behind, which the next best rounds replace).
    stageSelectWatch->SetActive(playable && m_bestTime[di] > 0.0f && m_platform.replays != nullptr &&
                                m_platform.replays->HasBestRound(d));
}

std::string_view Game::GetTimeString(float seconds) {
    // Cut, not rounded, to tenths: 59.99 reads 59.9. The cut value is printed with one decimal.
    const float v = std::floor(m_leaderboardScoreMultiplier * seconds) / m_leaderboardScoreMultiplier;
    const int n = std::snprintf(m_timeString.data(), m_timeString.size(), "%.1f", static_cast<double>(v));
    return {m_timeString.data(), n > 0 ? static_cast<std::size_t>(n) : 0};
}

void Game::OnStageSelectLeftPressed() {
    PlaySound(soundUICycle);
    SetDifficulty(static_cast<Difficulty>((static_cast<int>(m_difficulty) + 4) % kDifficultyCount));
    m_stateTimer = 0.0f;
    m_animateLeftArrow = true;
    m_animateRightArrow = false;
}

void Game::OnStageSelectRightPressed() {
    PlaySound(soundUICycle);
    SetDifficulty(static_cast<Difficulty>((static_cast<int>(m_difficulty) + 6) % kDifficultyCount));
    m_stateTimer = 0.0f;
    m_animateLeftArrow = false;
    m_animateRightArrow = true;
}

void Game::OnStageSelectStartPromptPressed() {
    if (m_musicCurrent != nullptr) {
        AudioClip* clip = m_musicCurrent->Clip();
        if (clip != nullptr && clip->LoadState() != AudioDataLoadState::Loaded) return;
    }
    SetGameState(NextRoundStartState(true));
    PlaySound(soundUIAccept);
}

void Game::OnStageSelectWatchPressed() {
    // Only what the screen offers (the offer's rule is in RefreshStageSelectContents).
    if (m_gameState != GameState::StageSelect || !stageSelectWatch->ActiveSelf() || m_platform.replays == nullptr ||
        !m_platform.replays->HasBestRound(static_cast<int>(m_difficulty))) {
        PlaySound(soundUIDenied);
        return;
    }
    PlaySound(soundUIAccept);
    m_platform.replays->WatchBestRound(static_cast<int>(m_difficulty));
}

void Game::ReturnFromWatching() {
    m_stateTimer = 0.0f;
    if (m_musicCurrent == nullptr) return;
    m_musicCurrent->SetPitch(1.0f);
    m_musicCurrent->SetTime(0.0f);
    if (!m_musicCurrent->IsPlaying()) m_musicCurrent->Play();
}

// The bottom row's buttons stand in three slots, the service button's, the colours' and the share's.
// On the stage select the share's slot stays empty until the stage has a best time, and the
// service button's while a sign-in is under way: the buttons shown are centred as a group, a slot
// apart. The welcome and game-over screens share the service buttons and keep every slot, so the
// row goes back to its slots on leaving.
void Game::PlaceBottomRow() {
    Element* const row[] = {welcomeSignIn, stageSelectLeaderboard, stageSelectColors, stageSelectShareAndroid};
    float shift = 0.0f;
    if (m_gameState == GameState::StageSelect) {
        float sum = 0.0f;
        int shown = 0;
        for (const Element* e : row) {
            if (!e->IsShown()) continue;
            sum += e->rect.anchoredPosition.x - m_bottomRowShift;
            ++shown;
        }
        if (shown > 0) shift = -sum / static_cast<float>(shown);
    }
    if (shift == m_bottomRowShift) return;
    for (Element* e : row) e->rect.anchoredPosition.x += shift - m_bottomRowShift;
    m_bottomRowShift = shift;
}

void Game::OnStageSelectLockedPressed() {
    PlaySound(soundUIDenied);
    m_stageSelectLockedTextBounceTime = m_platform.time.FrameClock();
}

}  // namespace zorblent
