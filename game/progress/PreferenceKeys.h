// Every key of the saved progress. The spellings are the format of the player's saved file: an
// update that changed one would lose that part of everyone's progress, so a key is only ever added.
// The game reads them in LoadData (progress/SavedProgress.cpp) and writes each at the moment its
// value changes; kSavedKeys lists them with their value type and whether a reset erases them.
//
// Per-stage and per-scheme keys are a base name followed by the index in decimal ("BestTime0",
// "Color71"), built by IndexedKey in a small buffer so writing a value never allocates.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "game/GameTypes.h"

namespace zorblent {

namespace keys {

inline constexpr std::string_view kLanguage = "Language";                  // the PlatformLanguage in force
inline constexpr std::string_view kSignedOut = "SignedOut";                // non-zero after a failed or lost sign-in
inline constexpr std::string_view kTipCounter = "TipCounter";              // tips shown so far
inline constexpr std::string_view kBestTime = "BestTime";                  // + stage: best round, seconds; 0 = none
inline constexpr std::string_view kBestTimeReported = "BestTimeReported";  // + stage: 1 once the board has it
inline constexpr std::string_view kAttempts = "Attempts";                  // + stage: rounds started
inline constexpr std::string_view kColor = "Color";                        // + scheme: 1 when bought
inline constexpr std::string_view kColorDisabled = "ColorDisabled";        // + scheme: 1 when switched off
inline constexpr std::string_view kReviewStatus = "ReviewStatus";          // the ReviewStatus answered
inline constexpr std::string_view kCompletedGame = "CompletedGame";        // 1 once congratulated
inline constexpr std::string_view kCoins = "Coins";                        // coins held
inline constexpr std::string_view kCoinsTotal = "CoinsTotal";              // every coin ever received
inline constexpr std::string_view kCoinsTotalGameplay = "CoinsTotalGameplay";  // received in rounds
inline constexpr std::string_view kCoinsTotalReward = "CoinsTotalReward";      // received as gifts
inline constexpr std::string_view kAnalyticsOff = "AnalyticsOff";  // 1: no analytics event leaves the device
// + stage: neither read nor written, since a stage opens by the best time before it; a reset still
// deletes it from files that hold it.
inline constexpr std::string_view kUnlocked = "Unlocked";
// The player's options, kept by a reset.
inline constexpr std::string_view kMusicVolume = "MusicVolume";            // 0 to 10 steps of 10 %
inline constexpr std::string_view kEffectsVolume = "EffectsVolume";        // 0 to 10 steps of 10 %
inline constexpr std::string_view kFewerFlashes = "FewerFlashes";          // 1 when softened and stilled
inline constexpr std::string_view kFullScreen = "FullScreen";              // 1 for full screen on the desktop
inline constexpr std::string_view kFlashWarningSeen = "FlashWarningSeen";  // 1 once the warning was shown
inline constexpr std::string_view kAudioOffset = "AudioOffset";            // ms the sound is heard late, -500 to 500
// The keyboard's chosen key for each action (progress/KeyBindings.h), by USB HID usage; 0 for none.
inline constexpr std::string_view kKeyLeft = "KeyLeft";
inline constexpr std::string_view kKeyRight = "KeyRight";
inline constexpr std::string_view kKeyConfirm = "KeyConfirm";
inline constexpr std::string_view kKeyBack = "KeyBack";

}  // namespace keys

enum class SavedIndex { None, Stage, Scheme };
enum class SavedType { Int, Float, Nothing };

struct SavedKey {
    std::string_view name;  // the whole key, or the base of an indexed one
    SavedIndex index;
    SavedType type;
    bool keptByReset;
};

inline constexpr std::array kSavedKeys = {
    SavedKey{keys::kLanguage, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kSignedOut, SavedIndex::None, SavedType::Int, false},
    SavedKey{keys::kTipCounter, SavedIndex::None, SavedType::Int, false},
    SavedKey{keys::kBestTime, SavedIndex::Stage, SavedType::Float, false},
    SavedKey{keys::kBestTimeReported, SavedIndex::Stage, SavedType::Int, false},
    SavedKey{keys::kAttempts, SavedIndex::Stage, SavedType::Int, false},
    SavedKey{keys::kColor, SavedIndex::Scheme, SavedType::Int, false},
    SavedKey{keys::kColorDisabled, SavedIndex::Scheme, SavedType::Int, false},
    SavedKey{keys::kReviewStatus, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kCompletedGame, SavedIndex::None, SavedType::Int, false},
    SavedKey{keys::kCoins, SavedIndex::None, SavedType::Int, false},
    SavedKey{keys::kCoinsTotal, SavedIndex::None, SavedType::Int, false},
    SavedKey{keys::kCoinsTotalGameplay, SavedIndex::None, SavedType::Int, false},
    SavedKey{keys::kCoinsTotalReward, SavedIndex::None, SavedType::Int, false},
    SavedKey{keys::kUnlocked, SavedIndex::Stage, SavedType::Nothing, false},
    // The player's choices, which a reset of the progress does not undo.
    SavedKey{keys::kMusicVolume, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kEffectsVolume, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kFewerFlashes, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kAnalyticsOff, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kFullScreen, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kFlashWarningSeen, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kAudioOffset, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kKeyLeft, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kKeyRight, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kKeyConfirm, SavedIndex::None, SavedType::Int, true},
    SavedKey{keys::kKeyBack, SavedIndex::None, SavedType::Int, true},
};

// How many keys an indexed base stands for (1 for a plain key).
constexpr int SavedIndexCount(SavedIndex index) {
    switch (index) {
        case SavedIndex::Stage:
            return kDifficultyCount;
        case SavedIndex::Scheme:
            return kColorSchemeCount;
        case SavedIndex::None:
            break;
    }
    return 1;
}

class IndexedKey {
public:
    IndexedKey(std::string_view base, int index) {
        const std::size_t n = std::min(base.size(), m_buffer.size() - 12);
        std::copy_n(base.data(), n, m_buffer.data());
        const auto end = std::to_chars(m_buffer.data() + n, m_buffer.data() + m_buffer.size(), index).ptr;
        m_size = static_cast<std::size_t>(end - m_buffer.data());
    }
    std::string_view View() const { return {m_buffer.data(), m_size}; }
    operator std::string_view() const { return View(); }

private:
    std::array<char, 40> m_buffer{};
    std::size_t m_size = 0;
};

}  // namespace zorblent
