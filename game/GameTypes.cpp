#include "game/GameTypes.h"

namespace zorblent {

std::string_view GameStateName(GameState state) {
    switch (state) {
        case GameState::Invalid:
            return "Invalid";
        case GameState::SplashScreen:
            return "SplashScreen";
        case GameState::Welcome:
            return "Welcome";
        case GameState::Language:
            return "Language";
        case GameState::StageSelect:
            return "StageSelect";
        case GameState::ColorsShop:
            return "ColorsShop";
        case GameState::Credits:
            return "Credits";
        case GameState::Tutorial:
            return "Tutorial";
        case GameState::Playing:
            return "Playing";
        case GameState::PreGameOver:
            return "PreGameOver";
        case GameState::GameOver:
            return "GameOver";
        case GameState::Tip:
            return "Tip";
        case GameState::Congratulations:
            return "Congratulations";
        case GameState::ReviewPrompt:
            return "ReviewPrompt";
        case GameState::PreCoinReward:
            return "PreCoinReward";
        case GameState::CoinReward:
            return "CoinReward";
        case GameState::ResetConfirm:
            return "ResetConfirm";
        case GameState::Max:
            return "Max";
    }
    return "Invalid";
}

std::string_view DifficultyName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return "Easy";
        case Difficulty::Medium:
            return "Medium";
        case Difficulty::Hard:
            return "Hard";
        case Difficulty::Insane:
            return "Insane";
        case Difficulty::Ludicrous:
            return "Ludicrous";
        case Difficulty::Max:
            return "Max";
    }
    return "Easy";
}

std::string_view PlatformLanguageName(PlatformLanguage language) {
    switch (language) {
        case PlatformLanguage::English:
            return "English";
        case PlatformLanguage::French:
            return "French";
        case PlatformLanguage::German:
            return "German";
        case PlatformLanguage::Indonesian:
            return "Indonesian";
        case PlatformLanguage::Italian:
            return "Italian";
        case PlatformLanguage::Japanese:
            return "Japanese";
        case PlatformLanguage::Korean:
            return "Korean";
        case PlatformLanguage::Portuguese:
            return "Portuguese";
        case PlatformLanguage::Russian:
            return "Russian";
        case PlatformLanguage::Spanish:
            return "Spanish";
        case PlatformLanguage::ChineseSimplified:
            return "ChineseSimplified";
        case PlatformLanguage::ChineseTraditional:
            return "ChineseTraditional";
        case PlatformLanguage::Unknown:
            return "Unknown";
    }
    return "";
}

}  // namespace zorblent
