// The saved progress is the one format the game keeps between versions: the keys as they are
// spelled in players' files must keep loading, the game must write only keys of the catalogue
// with the catalogue's value type, and a reset must erase exactly the keys the catalogue says.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "game/progress/PreferenceKeys.h"
#include "tests/round/RoundScenario.h"

namespace zorblent {
namespace {

// The catalogue entry a stored key belongs to: a plain key by its name, an indexed one by its
// base followed by an index in range, in decimal without leading zeros.
std::optional<SavedKey> CatalogueEntryOf(std::string_view key) {
    for (const SavedKey& entry : kSavedKeys) {
        if (entry.index == SavedIndex::None) {
            if (key == entry.name) return entry;
            continue;
        }
        if (!key.starts_with(entry.name)) continue;
        const std::string_view digits = key.substr(entry.name.size());
        if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) continue;
        if (digits.find_first_not_of("0123456789") != std::string_view::npos || digits.size() > 3) continue;
        if (std::stoi(std::string(digits)) < SavedIndexCount(entry.index)) return entry;
    }
    return std::nullopt;
}

using SavedKeys = RoundScenario;

TEST_F(SavedKeys, AProgressSavedUnderTheStoredSpellingsLoadsIntoEveryField) {
    Boot();
    MemoryPreferences& store = host->world().preferences;
    store.Clear();
    store.SetInt("Language", 15);
    store.SetInt("SignedOut", 1);
    store.SetInt("TipCounter", 3);
    for (int i = 0; i < kDifficultyCount; ++i)
        store.SetFloat("BestTime" + std::to_string(i), 10.5f + static_cast<float>(i));
    store.SetInt("BestTimeReported2", 1);
    store.SetInt("Attempts4", 7);
    store.SetInt("Color71", 1);
    store.SetInt("ColorDisabled71", 1);
    store.SetInt("ReviewStatus", 1);
    store.SetInt("CompletedGame", 1);
    store.SetInt("Coins", 1534);
    store.SetInt("CoinsTotal", 2000);
    store.SetInt("CoinsTotalGameplay", 1500);
    store.SetInt("CoinsTotalReward", 500);

    Game& g = game();
    g.LoadData();
    EXPECT_EQ(g.m_language, PlatformLanguage::German);
    EXPECT_EQ(g.m_signedInStatus, SignedInStatus::SignedOut);
    EXPECT_EQ(g.m_gameOverTipCounter, 3);
    for (int i = 0; i < kDifficultyCount; ++i)
        EXPECT_EQ(g.m_bestTime[static_cast<std::size_t>(i)], 10.5f + static_cast<float>(i)) << i;
    EXPECT_EQ(g.m_bestTimeReported, (std::array<int, kDifficultyCount>{0, 0, 1, 0, 0}));
    EXPECT_EQ(g.m_attempts, (std::array<int, kDifficultyCount>{0, 0, 0, 0, 7}));
    EXPECT_EQ(g.m_listColorsOwned, (std::vector<int>{71, 0}));
    EXPECT_EQ(g.m_listColorsOwnedAndEnabled, std::vector<int>{0});
    EXPECT_EQ(g.m_reviewStatus, ReviewStatus::UndecidedLater);
    EXPECT_EQ(g.m_shownCongratulations, 1);
    EXPECT_EQ(g.m_coins, 1534);
    EXPECT_EQ(g.m_coinsTotal, 2000);
    EXPECT_EQ(g.m_coinsTotalGameplay, 1500);
    EXPECT_EQ(g.m_coinsTotalReward, 500);
}

TEST_F(SavedKeys, ResetErasesExactlyTheKeysTheCatalogueMarks) {
    Boot();
    MemoryPreferences& store = host->world().preferences;
    for (const SavedKey& entry : kSavedKeys) {
        if (entry.index == SavedIndex::None) store.SetInt(entry.name, 1);
        for (int i = 0; entry.index != SavedIndex::None && i < SavedIndexCount(entry.index); ++i)
            store.SetInt(IndexedKey(entry.name, i), 1);
    }
    Game& g = game();
    g.SetGameState(GameState::Credits);
    host->Press("OnCreditsReset");
    host->Press("OnResetConfirm");
    ASSERT_EQ(g.m_gameState, GameState::Welcome);
    for (const SavedKey& entry : kSavedKeys) {
        const int count = SavedIndexCount(entry.index);
        for (int i = 0; i < count; ++i) {
            const std::string key = entry.index == SavedIndex::None ? std::string(entry.name)
                                                                    : std::string(IndexedKey(entry.name, i).View());
            EXPECT_EQ(store.HasKey(key), entry.keptByReset) << key;
        }
    }
}

// A player's first session: sign-in fails, a record round on the second stage, a tip, the free
// gift, a scheme bought and switched off, a review answered. Every key written on the way is in
// the catalogue and holds the catalogue's type.
TEST_F(SavedKeys, EveryKeyThePlayerWritesIsInTheCatalogueWithItsType) {
    BootWithAudio();
    MemoryPreferences& store = host->world().preferences;
    Game& g = game();
    ASSERT_TRUE(host->world().gameServices.AnswerSignIn(false));
    host->Frame();
    g.m_bestTime = {100.0f, 3.0f, 100.0f, 0.0f, 0.0f};
    g.m_gameOverTipCounter = static_cast<int>(Game::m_gameOverTips.size()) - 1;
    g.m_reviewStatus = ReviewStatus::UndecidedLater;

    StartRound(Difficulty::Medium);
    AutoplaySettings settings;
    settings.missAfterSeconds = 15.0f;
    Autoplay bot(settings);
    Autoplayed(bot, [] { return false; });
    ASSERT_TRUE(host->RunUntil([&] { return g.m_gameState == GameState::GameOver; }, 120));
    host->Run(0.25f);
    host->Press("OnGameOverFreeGiftPressed");
    host->Press("OnPreCoinRewardPressed");
    host->Press("OnContinuePressed");
    ASSERT_EQ(g.m_gameState, GameState::GameOver);
    host->Press("OnStageSelectColorsPressed");
    host->Press("OnColorsShopBuyPressed");
    host->Press("OnColorsShopTogglePressed");
    host->Press("OnColorsShopBackPressed");
    host->Run(0.25f);
    host->Press("OnGameOverRetryPromptPressed");
    ASSERT_EQ(g.m_gameState, GameState::Tip);
    g.m_bestTime[static_cast<std::size_t>(Difficulty::Hard)] = 100.0f;
    g.SetGameState(GameState::GameOver);
    host->Press("OnGameOverStageSelectPromptPressed");
    ASSERT_EQ(g.m_gameState, GameState::ReviewPrompt);
    host->Press("OnReviewYes");

    std::set<std::string> written;
    for (const auto& [key, value] : store.Values()) {
        const std::optional<SavedKey> entry = CatalogueEntryOf(key);
        ASSERT_TRUE(entry.has_value()) << key << " is not in the key catalogue";
        const SavedType type = std::holds_alternative<float>(value) ? SavedType::Float : SavedType::Int;
        EXPECT_EQ(type, entry->type) << key;
        written.insert(key);
    }
    const int bought = g.m_listColorsOwned.back();
    for (const std::string& key :
         {std::string("Language"), std::string("SignedOut"), std::string("TipCounter"), std::string("BestTime1"),
          std::string("Attempts1"), "Color" + std::to_string(bought), "ColorDisabled" + std::to_string(bought),
          std::string("ReviewStatus"), std::string("Coins"), std::string("CoinsTotal"),
          std::string("CoinsTotalGameplay"), std::string("CoinsTotalReward")})
        EXPECT_EQ(written.count(key), 1u) << key << " was not written on the way";
}

}  // namespace
}  // namespace zorblent
