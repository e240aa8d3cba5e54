// The game's enumerations. Member names are part of the analytics data and the debug log, so they
// are spelled exactly as those expect; GameStateName and friends give the names as text.
#pragma once

#include <string_view>

#include "platform/BuildSettings.h"
#include "platform/Language.h"

namespace zorblent {

enum class GameState {
    Invalid = -1,
    SplashScreen,
    Welcome,
    Language,
    StageSelect,
    ColorsShop,
    Credits,
    Tutorial,
    Playing,
    PreGameOver,
    GameOver,
    Tip,
    Congratulations,
    ReviewPrompt,
    PreCoinReward,
    CoinReward,
    ResetConfirm,
    Options,
    Calibration,
    Keys,
    Max
};

enum class Difficulty { Easy, Medium, Hard, Insane, Ludicrous, Max };

enum class SignedInStatus { Unknown, AttemptingSignIn, SignedIn, SignedOut };

enum class ReviewStatus { Undecided, UndecidedLater, AlreadyReviewed, DoesntWantToReview };

enum class ColorMode { Duo, DuoCycle, DuoFadeUp, DuoFadeDown, DuoFadeAlt, HueShift, Quad, QuadPsychedelic };

constexpr int kDifficultyCount = static_cast<int>(Difficulty::Max);
// The settings name a board and an achievement per stage, and the services and the score server
// count stages by them.
static_assert(BuildSettings::kStages == kDifficultyCount, "one board and one achievement per stage");
constexpr int kGameStateCount = static_cast<int>(GameState::Max);
// The colour-scheme catalogue's size (drawing/ColorCatalogue.h); per-scheme arrays and keys run over it.
constexpr int kColorSchemeCount = 72;

std::string_view GameStateName(GameState state);
std::string_view DifficultyName(Difficulty difficulty);

}  // namespace zorblent
