// Everything the player achieves lives in the preferences store under the keys below; values are
// written the moment they change and read only here. A reset erases progress but keeps the chosen
// language and the answer to the review prompt.
#include <algorithm>

#include "game/Game.h"
#include "progress/PreferenceKeys.h"

namespace zorblent {

namespace {
// Bounds both key loops and sizes both vectors, so the keys run from Color0 to Color71. The
// saved-value rules hold the same number separately, and the two must change together.
constexpr int kSchemeCount = 72;
}

// Fills the fields from the store, each absent key giving the default named in its call. It runs
// again after a reset, so it must replace old values and not add to them.
void Game::LoadData() {
    PreferencesStore& store = m_platform.preferences;
    m_language = static_cast<PlatformLanguage>(store.GetInt("Language", static_cast<int>(PlatformLanguage::Unknown)));
    // Only a non-zero flag changes the status; with a zero or absent one the field keeps what it
    // held.
    if (store.GetInt("SignedOut", 0) != 0) m_signedInStatus = SignedInStatus::SignedOut;
    m_gameOverTipCounter = store.GetInt("TipCounter", 0);
    for (int i = 0; i < kDifficultyCount; ++i) {
        m_bestTime[static_cast<std::size_t>(i)] = store.GetFloat(IndexedKey("BestTime", i), 0.0f);
        m_bestTimeReported[static_cast<std::size_t>(i)] = store.GetInt(IndexedKey("BestTimeReported", i), 0);
    }
    for (int i = 0; i < kDifficultyCount; ++i)
        m_attempts[static_cast<std::size_t>(i)] = store.GetInt(IndexedKey("Attempts", i), 0);

    m_colorsOwned.assign(kSchemeCount, 0);
    // Both lists grow by push_back below, so without clearing them a second load would repeat the
    // schemes.
    m_listColorsOwned.clear();
    m_listColorsOwnedAndEnabled.clear();
    for (int k = 0; k < kSchemeCount; ++k) {
        m_colorsOwned[static_cast<std::size_t>(k)] = store.GetInt(IndexedKey("Color", k), 0);
        if (m_colorsOwned[static_cast<std::size_t>(k)] != 0) {
            m_listColorsOwned.push_back(k);
            m_listColorsOwnedAndEnabled.push_back(k);
        }
    }
    // Scheme 0 is free and always owned; after loading it stands behind every other owned scheme.
    m_colorsOwned[0] = 1;
    m_listColorsOwned.push_back(0);
    m_listColorsOwnedAndEnabled.push_back(0);

    // This pass needs the finished lists, since it takes disabled schemes out of one of them. With
    // Color5 and ColorDisabled5 both 1, scheme 5 stays in the owned list but leaves the enabled
    // one.
    m_colorsDisabled.assign(kSchemeCount, 0);
    for (int k = 0; k < kSchemeCount; ++k) {
        m_colorsDisabled[static_cast<std::size_t>(k)] = store.GetInt(IndexedKey("ColorDisabled", k), 0);
        if (m_colorsDisabled[static_cast<std::size_t>(k)] != 0) {
            auto it = std::find(m_listColorsOwnedAndEnabled.begin(), m_listColorsOwnedAndEnabled.end(), k);
            // A scheme can be disabled without being owned; find then returns end(), which must
            // not be passed to erase.
            if (it != m_listColorsOwnedAndEnabled.end()) m_listColorsOwnedAndEnabled.erase(it);
        }
    }

    m_reviewStatus = static_cast<ReviewStatus>(store.GetInt("ReviewStatus", 0));
    m_shownCongratulations = store.GetInt("CompletedGame", 0);
    m_coins = store.GetInt("Coins", 0);
    m_coinsTotal = store.GetInt("CoinsTotal", 0);
    m_coinsTotalGameplay = store.GetInt("CoinsTotalGameplay", 0);
    m_coinsTotalReward = store.GetInt("CoinsTotalReward", 0);
}

// Erases keys in the store only; the fields in memory keep their old values until LoadData runs.
void Game::ResetData() {
    PreferencesStore& store = m_platform.preferences;
    store.DeleteKey("SignedOut");
    store.DeleteKey("TipCounter");
    // LoadData does not read these keys, yet they are erased with the rest.
    for (int i = 0; i < kDifficultyCount; ++i) store.DeleteKey(IndexedKey("Unlocked", i));
    for (int i = 0; i < kDifficultyCount; ++i) {
        store.DeleteKey(IndexedKey("BestTime", i));
        store.DeleteKey(IndexedKey("BestTimeReported", i));
    }
    for (int i = 0; i < kDifficultyCount; ++i) store.DeleteKey(IndexedKey("Attempts", i));
    for (int k = 0; k < kSchemeCount; ++k) store.DeleteKey(IndexedKey("Color", k));
    for (int k = 0; k < kSchemeCount; ++k) store.DeleteKey(IndexedKey("ColorDisabled", k));
    store.DeleteKey("CompletedGame");
    store.DeleteKey("Coins");
    store.DeleteKey("CoinsTotal");
    store.DeleteKey("CoinsTotalGameplay");
    store.DeleteKey("CoinsTotalReward");
}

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

// The erase must come before the load: the other way round, the old progress would stay in memory
// although its keys were gone.
void Game::OnResetConfirm() {
    if (m_gameState != GameState::ResetConfirm) return;
    ResetData();
    LoadData();
    SetGameState(GameState::Welcome);
    PlaySound(soundUIWelcome);
}

}  // namespace zorblent
