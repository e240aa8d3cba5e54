// A round: the track advances one step per sixteenth note of the music, and every shape must be
// matched by the player's polygon, within 0.99 sides, in the first frame its step is the current
// one. The first miss ends the round; its length on the music clock is the score.
//
// The track pass looks 128 steps ahead, far to near. Slot 2 is the current step, slots 0 and 1 the
// two just passed. Each frame it first charges slow motion, then per slot widens the player's side
// limit two measures before a larger shape arrives, judges the current step once, and draws the
// shape. A miss is only noted there; the frame is drawn in full and EndRound runs last.
#include <array>
#include <charconv>
#include <cmath>

#include "game/Game.h"
#include "game/progress/PreferenceKeys.h"
#include "game/progress/StageUnlock.h"
#include "game/track/PatternTable.h"
#include "platform/Log.h"

namespace zorblent {

namespace {

constexpr int kCurrentSlot = 2;
// A shape one pattern length beyond the current step widens the side limit, so that the
// two-measure expansion ends as it arrives.
constexpr int kSideLimitRaiseSlots = kPatternLength + kCurrentSlot;
constexpr int kStepsPerBeat = 4;
constexpr float kRecordMargin = 0.1f;
constexpr float kHoldTipMaxBestSteps = 56.0f;
constexpr float kTutorialArrowMeasures = 6.0f;
constexpr int kMusicPhraseSteps = 64;
constexpr float kReferenceTempo = 120.0f;
constexpr float kLeaderboardRefreshDelay = 1.0f;

std::size_t StageIndex(Difficulty d) {
    return static_cast<std::size_t>(d);
}

// The track position in steps. The tutorial holds the track still until its round begins; the
// offset of a whole track keeps every index of the look-ahead positive. A clock no round reaches
// (far below zero, or beyond what a float counts in whole steps: an edited recording) is folded into
// one turn of the track, which repeats, so every index stays in range and every conversion defined.
float TrackPosition(const Game& game) {
    constexpr float kLength = static_cast<float>(Game::m_trackLength);
    constexpr float kLargestExactStep = 16777216.0f;
    if (game.m_gameState == GameState::Tutorial) return kLength;
    const float steps = game.m_timer / game.m_musicSixteenthTime;
    const float position = steps + kLength;
    if (position >= static_cast<float>(kCurrentSlot) && position < kLargestExactStep) return position;
    if (!std::isfinite(steps)) return kLength;
    const float folded = std::fmod(steps, kLength);
    return (folded < 0.0f ? folded + kLength : folded) + kLength;
}

// The in-round coin label: "+n" in white for a gain, "-1" in red for a slow-motion charge.
void ShowCoinChange(Game& game, int change, Color color) {
    game.playingCoinReward->SetActive(true);
    std::array<char, 16> buffer{};
    char* end = buffer.data();
    if (change > 0) *end++ = '+';
    end = std::to_chars(end, buffer.data() + buffer.size(), change).ptr;
    game.SetText(game.playingCoinRewardText,
                 std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
    game.playingCoinRewardText->text->color = color;
    game.m_playingCoinRewardAnimationStartTime = game.m_timer;
}

// The player is driven to the new limit over the next two measures (see HandlePlayerInput).
void RaiseSideLimit(Game& game, int sides) {
    game.m_playerSidesMax = static_cast<float>(sides);
    game.m_forcePlayerMaxSidesTime = game.m_timer;
    game.m_forcePlayerMaxSidesStart = game.m_playerSides;
    if (game.soundPlayerExpand != nullptr) game.soundPlayerExpand->SetPitch(game.m_musicBPM / kReferenceTempo);
    game.PlaySound(game.soundPlayerExpand);
}

void UpdateTimerText(Game& game, float roundDelta) {
    const int tenths = SaturatingInt(game.m_timer * 10.0f);
    if (tenths != SaturatingInt((game.m_timer - roundDelta) * 10.0f))
        game.SetText(game.playingTimerText, game.GetTimeString(game.m_timer));
}

// "HOLD!" helps on the third stage, in the two stretches of its opening that want a long hold,
// until the player has come through them once.
void UpdateHoldTip(Game& game) {
    const float step = game.m_musicSixteenthTime;
    const float t = game.m_timer;
    const auto between = [t, step](float fromSteps, float toSteps) {
        return t > fromSteps * step && t < toSteps * step;
    };
    const std::size_t hard = StageIndex(Difficulty::Hard);
    const bool shown = game.m_difficulty == Difficulty::Hard && game.m_attempts[hard] >= 2 &&
                       game.m_bestTime[hard] < kHoldTipMaxBestSteps * step &&
                       (between(24.0f, 32.0f) || between(40.0f, 48.0f));
    game.playingHoldTip->SetActive(shown);
}

// The bar under the timer fills towards the stage's record; passing it by a tenth announces the
// new record, once.
void UpdateBestTimeAndRecord(Game& game) {
    const float best = game.m_bestTimeAtFrameStart;
    if (best == 0.0f) {
        game.playingBest->SetActive(false);
    } else if (game.m_timer > best + kRecordMargin) {
        if (game.playingNewRecord->ActiveSelf() || game.m_playingNewRecordShownThisRound) return;
        game.m_playingNewRecordShownThisRound = true;
        game.playingNewRecord->SetActive(true);
        game.playingBest->SetActive(false);
        game.PlaySound(game.soundNewRecord);
    } else {
        game.playingBestTimerProgress->localScale = {game.m_timer / best, 1.0f, 1.0f};
    }
}

void SendUnlockedNextStage(Game& game) {
    EventParams params;
    game.AddStageProgress(params)
        .Add("time", game.m_timer)
        .Add("attempts", game.m_attempts[StageIndex(game.m_difficulty)]);
    game.SendEvent("unlockedNextStage", params);
}

// The next stage opens once a round on this one lasts the unlock time; it is announced only when
// the stage's record does not reach that already.
void UpdateUnlock(Game& game) {
    if (game.m_difficulty == Difficulty::Ludicrous || game.m_timer < kUnlockAtSeconds) return;
    if (game.m_bestTime[StageIndex(game.m_difficulty)] >= kUnlockAtSeconds) return;
    if (game.playingNewUnlock->ActiveSelf() || game.m_unlockedNewLevelLastRound) return;
    game.m_unlockedNewLevelLastRound = true;
    game.playingNewUnlock->SetActive(true);
    game.PlaySound(game.soundNewUnlock);
    SendUnlockedNextStage(game);
}

// The first round's arrows show where to touch for six measures, then give way to the wallet and
// the slow-motion button.
void UpdateTutorialArrows(Game& game) {
    if (!game.NeedsTutorial(game.m_difficulty)) return;
    const bool arrows = game.m_timer < kTutorialArrowMeasures * game.m_musicMeasureTime;
    game.tutorialLeft->SetActive(arrows);
    game.tutorialRight->SetActive(arrows);
    if (arrows) return;
    game.coinWallet->SetActive(true);
    game.playingSlowMotionButton->SetActive(true);
}

// The next round starts the music at a phrase boundary past the point of the miss (from the top
// when that lies beyond the clip); the music lock maps round time 0 onto that position.
void CueMusicForNextRound(Game& game) {
    AudioSource* music = game.m_musicCurrent;
    if (music == nullptr || music->Clip() == nullptr) return;
    const float phrase = static_cast<float>(kMusicPhraseSteps) * game.m_musicSixteenthTime;
    float seek = phrase * (std::ceil(music->Time() / phrase) + 1.0f);
    if (seek > music->Clip()->Length()) seek = 0.0f;
    game.m_musicCurrentStartSeekTime = seek;
    music->Stop();
    music->SetPitch(1.0f);
    music->SetTime(seek);
}

}  // namespace

void Game::ChargeSlowMotion() {
    const int step = static_cast<int>(TrackPosition(*this));
    if (m_gameState == GameState::Playing && m_slowMotion && step % kStepsPerBeat == 0 &&
        step != m_lastTrackStartOffset) {
        --m_coins;
        SaveCoins();
        if (m_coins <= 0) SetSlowMotion(false);
        ShowCoinChange(*this, -1, Color::Red());
    }
    m_lastTrackStartOffset = step;
}

void Game::TickRoundTrack(float) {
    ChargeSlowMotion();
    const float position = TrackPosition(*this);
    const int base = static_cast<int>(position);
    const bool playing = m_gameState == GameState::Playing;
    for (int slot = m_trackLookAhead - 1; slot >= 0; --slot) {
        const int index = (base + slot - kCurrentSlot) % m_trackLength;
        // TrackPosition keeps the base at or beyond the current slot.
        ZORBLENT_ASSERT(index >= 0 && static_cast<std::size_t>(index) < m_track.size());
        const int sides = m_track[static_cast<std::size_t>(index)];
        if (sides < 3) continue;
        if (playing) {
            if (static_cast<float>(sides) > m_playerSidesMax && slot <= kSideLimitRaiseSlots)
                RaiseSideLimit(*this, sides);
            if (slot == kCurrentSlot && index != m_lastTrackIndex) JudgeShape(index, sides);
        }
        if (m_drawsField) DrawTrackShape(slot, index, sides, position);
    }
}

void Game::JudgeShape(int trackIndex, int sides) {
    const float delta = std::fabs(m_playerSides - static_cast<float>(sides));
    m_totalPlayerPolygonCount += 1;
    if (delta <= m_playerPolygonDeltaTolerance) {
        m_totalPlayerPolygonDelta += delta;
        m_lastPlayerPolygonDelta = delta;
        m_lastPlayerPolygonTime = m_timer;
        PayCoins(trackIndex);
    } else {
        m_totalPlayerPolygonDelta += m_playerPolygonDeltaTolerance;
        m_roundMissedThisFrame = true;
    }
    m_lastTrackIndex = trackIndex;
}

// Before the stage's record is beaten every rewarded shape pays a single unit; after it, or on a
// stage never finished, the full reward. Both doubled; nothing while slow motion is on.
void Game::PayCoins(int trackIndex) {
    ZORBLENT_ASSERT(trackIndex >= 0 && static_cast<std::size_t>(trackIndex) < m_trackReward.size());
    int reward = m_trackReward[static_cast<std::size_t>(trackIndex)] * (static_cast<int>(m_difficulty) + 1);
    if (reward <= 0 || m_slowMotion) return;
    if (m_timer < m_bestTimeAtFrameStart) reward = 1;
    reward *= 2;
    m_coins = SaturatingAdd(m_coins, reward);
    m_coinsTotal = SaturatingAdd(m_coinsTotal, reward);
    m_coinsTotalGameplay = SaturatingAdd(m_coinsTotalGameplay, reward);
    SaveCoins();
    m_platform.preferences.SetInt(keys::kCoinsTotal, m_coinsTotal);
    m_platform.preferences.SetInt(keys::kCoinsTotalGameplay, m_coinsTotalGameplay);
    ShowCoinChange(*this, reward, Color::White());
}

// Each gain or charge pops in at half size for one beat, then the label shrinks to nothing.
void Game::TickInRoundCoinLabel() {
    if (!playingCoinReward->ActiveSelf()) return;
    const float age = m_timer - m_playingCoinRewardAnimationStartTime;
    playingCoinReward->localScale = age >= m_musicBeatTime ? Vec3{} : GetLocalScaleAnimation(age) * 0.5f;
}

void Game::TickPlaying(float roundDelta) {
    UpdateBlinkingButton(playingSlowMotionButtonButton, m_slowMotion);
    UpdateTimerText(*this, roundDelta);
    UpdateHoldTip(*this);
    UpdateBestTimeAndRecord(*this);
    UpdateUnlock(*this);
    UpdateTutorialArrows(*this);
    HandlePlayerInput(roundDelta);
    if (m_platform.time.Input().KeyDown(Key::Escape)) OnPlayingPausedPressed();
}

void Game::EndRound() {
    m_roundMissedThisFrame = false;
    const Difficulty d = m_difficulty;
    const bool record = m_timer > m_bestTimeAtFrameStart;
    m_lastTime = m_timer;
    SubmitLeaderboardScoreAndUnlockAchievement(m_timer, record, d);
    m_scheduler.After(m_platform.time.FrameClock(), kLeaderboardRefreshDelay, &Game::RequestLeaderboardScores,
                      static_cast<int>(d));
    if (record) {
        m_bestTime[StageIndex(d)] = m_timer;
        m_platform.preferences.SetFloat(IndexedKey(keys::kBestTime, static_cast<int>(d)), m_timer);
    }
    CueMusicForNextRound(*this);
    m_timer -= m_platform.time.DeltaTime();
    SetSlowMotion(false);
    SetGameState(GameState::PreGameOver);
    m_flashTimer = m_platform.time.FrameClock();
    PlaySound(soundPlayerDead);
}

// The beat after a miss: the track stands frozen where it happened, then the summary follows, or,
// once per device after two minutes on the last stage, the congratulations.
void Game::TickPreGameOver() {
    m_timer -= m_platform.time.DeltaTime();
    if (m_stateTimer <= m_musicBeatTime) return;
    if (m_timer >= m_achievementTime && m_difficulty == Difficulty::Ludicrous && m_shownCongratulations == 0) {
        m_shownCongratulations = 1;
        m_platform.preferences.SetInt(keys::kCompletedGame, 1);
        SetGameState(GameState::Congratulations);
        PlaySound(soundCongratulations);
        return;
    }
    SetGameState(GameState::GameOver);
}

}  // namespace zorblent
