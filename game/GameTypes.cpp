/*
 * Turns GameState and Difficulty values into fixed text through two independent switches. The
 * returned views point at string literals, so they stay valid for the whole run and nothing is
 * allocated. Neither switch has a default, which lets a compiler warn when an enumerator is added
 * without its text.
 */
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
        case GameState::Options:
            return "Options";
        case GameState::Calibration:
            return "Calibration";
        case GameState::Keys:
            return "Keys";
        case GameState::Max:
            return "Max";
    }
    // Reached only by a number that matches no enumerator, such as a cast from 99, which then
    // reads the same as GameState::Invalid (-1).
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
    // A number outside the enumerators, for example a cast from 9, reads as the first stage here,
    // so the text alone cannot tell it from a real Easy.
    return "Easy";
}

}  // namespace zorblent
