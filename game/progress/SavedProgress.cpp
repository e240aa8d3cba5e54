// Everything the player achieves lives in the preferences store under the keys below; values are
// written the moment they change and read only here. A reset erases progress but keeps the chosen
// language and the answer to the review prompt.
#include <algorithm>

#include "game/Game.h"
#include "game/progress/PreferenceKeys.h"

namespace zorblent {

// Runs again after a reset, so the members it reads take their defaults from missing keys and
// can't rely on their initial values.
void Game::LoadData() {
    PreferencesStore& store = m_platform.preferences;
    m_language =
        static_cast<PlatformLanguage>(store.GetInt(keys::kLanguage, static_cast<int>(PlatformLanguage::Unknown)));
    // A stored 0 or a missing key leaves the status as it was; only a non-zero flag changes it.
    if (store.GetInt(keys::kSignedOut, 0) != 0) m_signedInStatus = SignedInStatus::SignedOut;
    m_gameOverTipCounter = store.GetInt(keys::kTipCounter, 0);
    for (int i = 0; i < kDifficultyCount; ++i) {
        // The temporary IndexedKey owns the characters and lives until the end of the statement,
        // so its view is good for this call only.
        m_bestTime[static_cast<std::size_t>(i)] = store.GetFloat(IndexedKey(keys::kBestTime, i), 0.0f);
        m_bestTimeReported[static_cast<std::size_t>(i)] = store.GetInt(IndexedKey(keys::kBestTimeReported, i), 0);
    }
    for (int i = 0; i < kDifficultyCount; ++i)
        m_attempts[static_cast<std::size_t>(i)] = store.GetInt(IndexedKey(keys::kAttempts, i), 0);

    m_colorsOwned.assign(kColorSchemeCount, 0);
    // Without the clearing, a second load would append the owned schemes to both lists again.
    m_listColorsOwned.clear();
    m_listColorsOwnedAndEnabled.clear();
    for (int k = 0; k < kColorSchemeCount; ++k) {
        m_colorsOwned[static_cast<std::size_t>(k)] = store.GetInt(IndexedKey(keys::kColor, k), 0);
        if (m_colorsOwned[static_cast<std::size_t>(k)] != 0) {
            m_listColorsOwned.push_back(k);
            m_listColorsOwnedAndEnabled.push_back(k);
        }
    }
    // Scheme 0 is free and always owned; after loading it stands behind every other owned scheme.
    m_colorsOwned[0] = 1;
    m_listColorsOwned.push_back(0);
    m_listColorsOwnedAndEnabled.push_back(0);

    // This pass has to follow the pushes above, scheme 0's included, since that one can be
    // switched off too. With Color2, Color5 and ColorDisabled5 set, the owned list is 2, 5, 0 and
    // the enabled one 2, 0.
    m_colorsDisabled.assign(kColorSchemeCount, 0);
    for (int k = 0; k < kColorSchemeCount; ++k) {
        m_colorsDisabled[static_cast<std::size_t>(k)] = store.GetInt(IndexedKey(keys::kColorDisabled, k), 0);
        if (m_colorsDisabled[static_cast<std::size_t>(k)] != 0) {
            auto it = std::find(m_listColorsOwnedAndEnabled.begin(), m_listColorsOwnedAndEnabled.end(), k);
            // A scheme may be marked disabled without being owned; it is then not in the list, and
            // erasing end() would be undefined.
            if (it != m_listColorsOwnedAndEnabled.end()) m_listColorsOwnedAndEnabled.erase(it);
        }
    }

    m_reviewStatus = static_cast<ReviewStatus>(store.GetInt(keys::kReviewStatus, 0));
    m_shownCongratulations = store.GetInt(keys::kCompletedGame, 0);
    m_coins = store.GetInt(keys::kCoins, 0);
    m_coinsTotal = store.GetInt(keys::kCoinsTotal, 0);
    m_coinsTotalGameplay = store.GetInt(keys::kCoinsTotalGameplay, 0);
    m_coinsTotalReward = store.GetInt(keys::kCoinsTotalReward, 0);
    LoadOptions();
}

// Deletes from the store only: the members keep their old values until LoadData runs. The keys are
// written out here, not taken from kSavedKeys, so a new key with keptByReset false needs its own
// line.
void Game::ResetData() {
    PreferencesStore& store = m_platform.preferences;
    store.DeleteKey(keys::kSignedOut);
    store.DeleteKey(keys::kTipCounter);
    for (int i = 0; i < kDifficultyCount; ++i) store.DeleteKey(IndexedKey(keys::kUnlocked, i));
    for (int i = 0; i < kDifficultyCount; ++i) {
        store.DeleteKey(IndexedKey(keys::kBestTime, i));
        store.DeleteKey(IndexedKey(keys::kBestTimeReported, i));
    }
    for (int i = 0; i < kDifficultyCount; ++i) store.DeleteKey(IndexedKey(keys::kAttempts, i));
    for (int k = 0; k < kColorSchemeCount; ++k) store.DeleteKey(IndexedKey(keys::kColor, k));
    for (int k = 0; k < kColorSchemeCount; ++k) store.DeleteKey(IndexedKey(keys::kColorDisabled, k));
    store.DeleteKey(keys::kCompletedGame);
    store.DeleteKey(keys::kCoins);
    store.DeleteKey(keys::kCoinsTotal);
    store.DeleteKey(keys::kCoinsTotalGameplay);
    store.DeleteKey(keys::kCoinsTotalReward);
}

// Only asks for confirmation; nothing is deleted before OnResetConfirm.
void Game::OnCreditsReset() {
    if (m_gameState != GameState::Credits) return;
    SetGameState(GameState::ResetConfirm);
    PlaySound(soundUIAccept);
}

void Game::OnResetCancel() {
    if (m_gameState != GameState::ResetConfirm) return;
    SetGameState(GameState::Credits);
    PlaySound(soundUIAccept);
}

// The order matters: loading before the delete would bring the old progress back into memory, and
// loading before the change to Welcome means that screen is entered with the cleared values.
void Game::OnResetConfirm() {
    if (m_gameState != GameState::ResetConfirm) return;
    ResetData();
    LoadData();
    SetGameState(GameState::Welcome);
    PlaySound(soundUIWelcome);
}

}  // namespace zorblent
