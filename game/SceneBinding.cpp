// Binding of the game's scene references, once at start-up. Each entry names an element and the
// part the game uses of it; a missing element or part is reported by name so the host can refuse
// to start instead of running half-bound.
#include <array>

#include "game/Game.h"

namespace zorblent {

namespace {

enum class Part { None, Text, Image, Button };

struct ElementRef {
    std::string_view name;
    Element* Game::*member;
    Part part;
};

#define ZR(name, part)                 \
    ElementRef {                       \
#name, &Game::name, Part::part \
    }
constexpr std::array kElementRefs = {
    ZR(splashScreen, None),
    ZR(splashScreenImage, Image),
    ZR(fpsText, Text),
    ZR(shareTitle, None),

    ZR(welcomeStartPrompt, Button),
    ZR(welcomeCredits, Button),
    ZR(welcomeLocale, Button),
    ZR(welcomeTitleText, None),
    ZR(welcomeTitleTextText, Text),
    ZR(welcomeTitleTextImage, Image),
    ZR(welcomeTitleTextTranslated, None),
    ZR(welcomeTitleTextTranslatedText, Text),
    ZR(welcomeDefeated, None),
    ZR(welcomeDefeatedImage, Image),
    ZR(welcomeSignIn, None),
    ZR(welcomeAchievements, None),
    ZR(welcomeSignInAndroid, Button),
    ZR(welcomeAchievementsAndroid, Button),

    ZR(languageMenu, None),
    ZR(backButton, Button),

    ZR(stageSelectTitle, None),
    ZR(stageSelectTitleText, Text),
    ZR(stageSelectLeft, Button),
    ZR(stageSelectRight, Button),
    ZR(stageSelectColors, None),
    ZR(stageSelectColorsButton, Button),
    ZR(stageSelectDifficulty, None),
    ZR(stageSelectDifficultyText, None),
    ZR(stageSelectDifficultyTextText, Text),
    ZR(stageSelectDifficultyDescriptionText, Text),
    ZR(stageSelectDifficultyBestValueText, Text),
    ZR(stageSelectDifficultyAttemptsValueText, Text),
    ZR(stageSelectStartPrompt, Button),
    ZR(stageSelectLocked, Button),
    ZR(stageSelectLockedText, Text),
    ZR(stageSelectLeaderboard, None),
    ZR(stageSelectLeaderboardAndroid, Button),
    ZR(stageSelectShareAndroid, Button),
    ZR(stageSelectShareiOS, None),
    ZR(stageSelectTopLeaderboard, None),
    ZR(stageSelectTopLeaderboardFirstName, Text),
    ZR(stageSelectTopLeaderboardFirstTime, Text),
    ZR(stageSelectTopLeaderboardSecondName, Text),
    ZR(stageSelectTopLeaderboardSecondTime, Text),
    ZR(stageSelectTopLeaderboardThirdName, Text),
    ZR(stageSelectTopLeaderboardThirdTime, Text),
    ZR(coinWallet, None),
    ZR(coinWalletText, Text),

    ZR(colorsShop, None),
    ZR(colorsShopTitleText, Text),
    ZR(colorsShopLeft, Button),
    ZR(colorsShopRight, Button),
    ZR(colorsShopCost, None),
    ZR(colorsShopCostText, Text),
    ZR(colorsShopBack, Button),
    ZR(colorsShopBuy, None),
    ZR(colorsShopBuyButton, Button),
    ZR(colorsShopLocked, Button),
    ZR(colorsShopToggle, Button),
    ZR(colorsShopToggleImage, Image),
    ZR(colorsShopNumber, Text),
    ZR(colorsShopName, Text),
    ZR(colorsShopCollectionStatusText, Text),

    ZR(credits, None),
    ZR(creditsReset, Button),
    ZR(resetPrompt, None),
    ZR(resetConfirm, Button),
    ZR(resetCancel, Button),

    ZR(tutorial, None),
    ZR(tutorialText, Text),
    ZR(tutorialLeft, None),
    ZR(tutorialRight, None),

    ZR(playingTimer, None),
    ZR(playingTimerText, Text),
    ZR(playingBest, None),
    ZR(playingBestTimerText, Text),
    ZR(playingBestTimerProgress, None),
    ZR(playingNewRecord, None),
    ZR(playingNewUnlock, None),
    ZR(playingNewUnlockText, Text),
    ZR(playingPaused, None),
    ZR(playingPausedText, None),
    ZR(playingPausedTextText, Text),
    ZR(playingCoinReward, None),
    ZR(playingCoinRewardText, Text),
    ZR(playingHoldTip, None),
    ZR(playingHoldTipText, Text),
    ZR(playingSlowMotionButton, None),
    ZR(playingSlowMotionButtonButton, Button),

    ZR(gameOver, None),
    ZR(gameOverTitle, None),
    ZR(gameOverTitleText, Text),
    ZR(gameOverText, Text),
    ZR(gameOverAttemptsValue, Text),
    ZR(gameOverBestValue, Text),
    ZR(gameOverLastValue, Text),
    ZR(gameOverAccuracyValue, Text),
    ZR(gameOverBest, None),
    ZR(gameOverNewRecord, None),
    ZR(gameOverRetryPrompt, Button),
    ZR(gameOverNextPrompt, Button),
    ZR(gameOverStageSelect, Button),
    ZR(gameOverShareAndroid, Button),
    ZR(gameOverColors, None),
    ZR(gameOverColorsButton, Button),
    ZR(gameOverFreeGiftPrompt, None),
    ZR(gameOverFreeGiftPromptButton, Button),
    ZR(gameOverNextColor, None),
    ZR(gameOverNextColorText, Text),
    ZR(gameOverNewColorAvailable, None),
    ZR(gameOverNewColorAvailableText, Text),

    ZR(tipPrompt, None),
    ZR(tipPromptText, Text),
    ZR(tipPromptCoin, None),
    ZR(tipPromptSlowMotion, None),
    ZR(tipStartPrompt, Button),
    ZR(congratulationsText, None),
    ZR(congratulationsTitleText, Text),
    ZR(congratulationsDescriptionText, Text),
    ZR(continuePrompt, Button),
    ZR(reviewPrompt, None),
    ZR(reviewPromptText, Text),
    ZR(reviewSure, None),
    ZR(reviewSureButton, Button),
    ZR(reviewLater, Button),
    ZR(reviewNo, Button),
    ZR(preCoinReward, Button),
    ZR(coinReward, None),
    ZR(coinRewardText, Text),
};
#undef ZR

struct SoundRef {
    std::string_view name;
    AudioSource* Game::*member;
};

#define ZS(name)           \
    SoundRef {             \
#name, &Game::name \
    }
constexpr std::array kSoundRefs = {
    ZS(soundUIAccept),     ZS(soundUIDenied),        ZS(soundUICycle),   ZS(soundUIWelcome), ZS(soundPlayerDead),
    ZS(soundPlayerExpand), ZS(soundCongratulations), ZS(soundNewRecord), ZS(soundNewUnlock), ZS(soundCoin),
    ZS(musicEasy),         ZS(musicMedium),          ZS(musicHard),      ZS(musicInsane),    ZS(musicLudicrous),
};
#undef ZS

constexpr std::array<std::string_view, 4> kPartSuffixes = {"RectTransform", "Button", "Image", "Text"};

// The element named exactly, else the element named without a part suffix.
Element* FindElementOrOwner(const Scene& scene, std::string_view name) {
    if (Element* e = scene.Find(name)) return e;
    for (std::string_view suffix : kPartSuffixes) {
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            if (Element* e = scene.Find(name.substr(0, name.size() - suffix.size()))) return e;
        }
    }
    return nullptr;
}

bool HasPart(const Element& e, Part part) {
    switch (part) {
        case Part::None:
            return true;
        case Part::Text:
            return e.text.has_value();
        case Part::Image:
            return e.image.has_value();
        case Part::Button:
            return e.button.has_value();
    }
    return true;
}

std::string_view PartName(Part part) {
    switch (part) {
        case Part::Text:
            return "text";
        case Part::Image:
            return "image";
        case Part::Button:
            return "button";
        case Part::None:
            break;
    }
    return "";
}

}  // namespace

std::vector<std::string> Game::BindScene() {
    std::vector<std::string> problems;
    for (const ElementRef& ref : kElementRefs) {
        Element* e = FindElementOrOwner(m_scene, ref.name);
        if (e == nullptr) {
            problems.push_back("scene has no element \"" + std::string(ref.name) + "\"");
            continue;
        }
        if (!HasPart(*e, ref.part)) {
            problems.push_back("element \"" + e->name + "\" (bound as \"" + std::string(ref.name) + "\") has no " +
                               std::string(PartName(ref.part)) + " part");
            continue;
        }
        this->*ref.member = e;
    }
    // Sounds are optional: a missing source is skipped wherever it would play.
    for (const SoundRef& ref : kSoundRefs) this->*ref.member = m_platform.audio.FindSource(ref.name);
    mainCameraComponent = &m_scene.camera;
    meshFilter = &m_scene.meshHolder;
    m_localizationEnabled = m_scene.localizationEnabled;
    return problems;
}

}  // namespace zorblent
