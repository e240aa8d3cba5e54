// The one table from handler names (as the scene's buttons name them) to Game member functions.
// The scene loader checks every button against it, and the headless runner presses buttons by it.
#include <array>

#include "game/Game.h"

namespace zorblent {

namespace {

struct Handler {
    std::string_view name;
    void (Game::*function)();
};

#define ZH(name)           \
    Handler {              \
#name, &Game::name \
    }
constexpr std::array kHandlers = {
    ZH(OnWelcomeStartPromptPressed),
    ZH(OnWelcomeCreditsPressed),
    ZH(OnWelcomeLocalePressed),
    ZH(OnGameOverRetryPromptPressed),
    ZH(OnGameOverNextPromptPressed),
    ZH(OnGameOverStageSelectPromptPressed),
    ZH(OnTipStartPressed),
    ZH(OnPreCoinRewardPressed),
    ZH(OnContinuePressed),
    ZH(OnBackButton),
    ZH(OnPlayingSlowMotionPressed),
    ZH(OnPlayingPausedPressed),
    ZH(OnResetConfirm),
    ZH(OnResetCancel),
    ZH(OnCreditsReset),
    ZH(OnStageSelectLeftPressed),
    ZH(OnStageSelectRightPressed),
    ZH(OnStageSelectStartPromptPressed),
    ZH(OnStageSelectLockedPressed),
    ZH(OnStageSelectColorsPressed),
    ZH(OnColorsShopBackPressed),
    ZH(OnColorsShopLeftPressed),
    ZH(OnColorsShopRightPressed),
    ZH(OnColorsShopBuyPressed),
    ZH(OnColorsShopLockedPressed),
    ZH(OnColorsShopTogglePressed),
    ZH(OnCreditsGameBy),
    ZH(OnCreditsWebsite),
    ZH(OnWelcomeSignInPressed),
    ZH(OnWelcomeAchievementsPressed),
    ZH(OnStageSelectLeaderboardPressed),
    ZH(OnGameOverFreeGiftPressed),
    ZH(OnGameOverSharePressed),
    ZH(OnStageSelectSharePressed),
    ZH(OnReviewYes),
    ZH(OnReviewLater),
    ZH(OnReviewNo),
    ZH(OnLanguageEnglishPressed),
    ZH(OnLanguageFrenchPressed),
    ZH(OnLanguageGermanPressed),
    ZH(OnLanguageIndonesianPressed),
    ZH(OnLanguageItalianPressed),
    ZH(OnLanguageJapanesePressed),
    ZH(OnLanguageKoreanPressed),
    ZH(OnLanguagePortuguesePressed),
    ZH(OnLanguageRussianPressed),
    ZH(OnLanguageSpanishPressed),
    ZH(OnLanguageSimplifiedChinesePressed),
    ZH(OnLanguageTraditionalChinesePressed),
};
#undef ZH

}  // namespace

bool Game::IsHandlerName(std::string_view handlerName) {
    for (const Handler& h : kHandlers)
        if (h.name == handlerName) return true;
    return false;
}

bool Game::CallHandler(std::string_view handlerName) {
    for (const Handler& h : kHandlers) {
        if (h.name == handlerName) {
            (this->*h.function)();
            return true;
        }
    }
    return false;
}

}  // namespace zorblent
