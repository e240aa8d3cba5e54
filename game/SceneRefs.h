// The scene references of Game, one line each: the elements it binds by name, with the part of
// each it uses, and the sound sources. Game.h declares a member per entry, BindScene binds every
// entry and reports each one the scene lacks (or whose part it lacks) by name, and the host refuses
// to start on any problem, so a listed element is never null while the game runs.
//
// X(name, part) names an element: part is None (the element itself: shown, hidden, moved), Text,
// Image or Button (the game reads or writes that part). A name ending in Text, Button, Image or
// RectTransform that the scene does not hold as an element of its own refers to that part of the
// element named without the suffix ("welcomeTitleTextText" is the text of "welcomeTitleText").
#pragma once

namespace zorblent {

// Drives the scene binding from X-macro lists, where each user passes in a macro that is applied
// to every entry. In SceneBinding.cpp, X(fpsText, Text) becomes ElementRef{"fpsText",
// &Game::fpsText, ScenePart::Text}, so one token is both the Game member and the name looked up in
// the scene, and renaming it changes both. The second argument must be an enumerator of ScenePart;
// a new one also needs cases in HasPart, which otherwise falls through to true, and in PartName.
// An element group reaches the binding table only through ZORBLENT_SCENE_ELEMENTS, while sounds
// carry a name alone and expand separately.
enum class ScenePart { None, Text, Image, Button };

}  // namespace zorblent

// clang-format off

// Splash, frame rate, share title, the notices of a failed save and of the score server away
#define ZORBLENT_ELEMENTS_SPLASH(X)                                                                     \
    X(splashScreen, None)                                                                               \
    X(splashScreenImage, Image)                                                                         \
    X(fpsText, Text)                                                                                    \
    X(shareTitle, None)                                                                                 \
    X(saveNotice, Text)                                                                                 \
    X(servicesAwayNotice, Text)

// Welcome
#define ZORBLENT_ELEMENTS_WELCOME(X)                                                                    \
    X(welcomeStartPrompt, Button)                                                                       \
    X(welcomeCredits, Button)                                                                           \
    X(welcomeLocale, Button)                                                                            \
    X(welcomeTitleText, None)                                                                           \
    X(welcomeTitleTextText, Text)                                                                       \
    X(welcomeTitleTextImage, Image)                                                                     \
    X(welcomeTitleTextTranslated, None)                                                                 \
    X(welcomeTitleTextTranslatedText, Text)                                                             \
    X(welcomeDefeated, None)                                                                            \
    X(welcomeDefeatedImage, Image)                                                                      \
    X(welcomeSignIn, None)                                                                              \
    X(welcomeAchievements, None)                                                                        \
    X(welcomeSignInAndroid, Button)                                                                     \
    X(welcomeAchievementsAndroid, Button)

// Language menu, shared back button
#define ZORBLENT_ELEMENTS_LANGUAGE_MENU(X)                                                              \
    X(languageMenu, None)                                                                               \
    X(backButton, Button)

// Stage select
#define ZORBLENT_ELEMENTS_STAGE_SELECT(X)                                                               \
    X(stageSelectTitle, None)                                                                           \
    X(stageSelectTitleText, Text)                                                                       \
    X(stageSelectLeft, Button)                                                                          \
    X(stageSelectRight, Button)                                                                         \
    X(stageSelectColors, None)                                                                          \
    X(stageSelectColorsButton, Button)                                                                  \
    X(stageSelectDifficulty, None)                                                                      \
    X(stageSelectDifficultyText, None)                                                                  \
    X(stageSelectDifficultyTextText, Text)                                                              \
    X(stageSelectDifficultyDescriptionText, Text)                                                       \
    X(stageSelectDifficultyBestValueText, Text)                                                         \
    X(stageSelectDifficultyAttemptsValueText, Text)                                                     \
    X(stageSelectStartPrompt, Button)                                                                   \
    X(stageSelectLocked, Button)                                                                        \
    X(stageSelectLockedText, Text)                                                                      \
    X(stageSelectLeaderboard, None)                                                                     \
    X(stageSelectLeaderboardAndroid, Button)                                                            \
    X(stageSelectShareAndroid, Button)                                                                  \
    X(stageSelectShareiOS, None)                                                                        \
    X(stageSelectWatch, Button)                                                                         \
    X(stageSelectTopLeaderboard, None)                                                                  \
    X(stageSelectTopLeaderboardFirstName, Text)                                                         \
    X(stageSelectTopLeaderboardFirstTime, Text)                                                         \
    X(stageSelectTopLeaderboardSecondName, Text)                                                        \
    X(stageSelectTopLeaderboardSecondTime, Text)                                                        \
    X(stageSelectTopLeaderboardThirdName, Text)                                                         \
    X(stageSelectTopLeaderboardThirdTime, Text)                                                         \
    X(coinWallet, None)                                                                                 \
    X(coinWalletText, Text)

// Colours shop
#define ZORBLENT_ELEMENTS_COLORS_SHOP(X)                                                                \
    X(colorsShop, None)                                                                                 \
    X(colorsShopTitleText, Text)                                                                        \
    X(colorsShopLeft, Button)                                                                           \
    X(colorsShopRight, Button)                                                                          \
    X(colorsShopCost, None)                                                                             \
    X(colorsShopCostText, Text)                                                                         \
    X(colorsShopBack, Button)                                                                           \
    X(colorsShopBuy, None)                                                                              \
    X(colorsShopBuyButton, Button)                                                                      \
    X(colorsShopLocked, Button)                                                                         \
    X(colorsShopToggle, Button)                                                                         \
    X(colorsShopToggleImage, Image)                                                                     \
    X(colorsShopNumber, Text)                                                                           \
    X(colorsShopName, Text)                                                                             \
    X(colorsShopCollectionStatusText, Text)                                                             \
    X(colorsShopOwnedLabel, Text)                                                                       \
    X(colorsShopNumberLabel, Text)

// Credits and reset
#define ZORBLENT_ELEMENTS_CREDITS(X)                                                                    \
    X(credits, None)                                                                                    \
    X(creditsReset, Button)                                                                             \
    X(resetPrompt, None)                                                                                \
    X(resetConfirm, Button)                                                                             \
    X(resetCancel, Button)                                                                              \
    X(creditsGameByLabel, Text)                                                                         \
    X(creditsGameByText, Text)                                                                          \
    X(creditsMusicLabel, Text)                                                                          \
    X(creditsMusic, Text)                                                                               \
    X(creditsWebsiteText, Text)                                                                         \
    X(creditsResetText, Text)                                                                           \
    X(resetPromptText, Text)                                                                            \
    X(resetPromptDetail, Text)                                                                          \
    X(resetCancelText, Text)                                                                            \
    X(resetConfirmText, Text)

// Options
#define ZORBLENT_ELEMENTS_OPTIONS(X)                                                                    \
    X(welcomeOptions, Button)                                                                           \
    X(options, None)                                                                                    \
    X(optionsTitle, Text)                                                                               \
    X(optionsMusicLabel, Text)                                                                          \
    X(optionsMusicValue, Text)                                                                          \
    X(optionsEffectsLabel, Text)                                                                        \
    X(optionsEffectsValue, Text)                                                                        \
    X(optionsCalmLabel, Text)                                                                           \
    X(optionsCalmToggleImage, Image)                                                                    \
    X(optionsAnalyticsLabel, Text)                                                                      \
    X(optionsAnalyticsToggleImage, Image)                                                               \
    X(optionsFullScreen, None)                                                                          \
    X(optionsFullScreenLabel, Text)                                                                     \
    X(optionsFullScreenToggleImage, Image)                                                              \
    X(optionsOffsetLabel, Text)                                                                         \
    X(optionsOffsetValue, Text)                                                                         \
    X(optionsCalibrateText, Text)                                                                       \
    X(calibration, None)                                                                                \
    X(calibrationTitle, Text)                                                                           \
    X(calibrationText, Text)                                                                            \
    X(calibrationValue, Text)                                                                           \
    X(calibrationTap, Button)                                                                           \
    X(optionsKeys, None)                                                                                \
    X(optionsKeysText, Text)                                                                            \
    X(keys, None)                                                                                       \
    X(keysTitle, Text)                                                                                  \
    X(keysLeftLabel, Text)                                                                              \
    X(keysLeftValue, Text)                                                                              \
    X(keysRightLabel, Text)                                                                             \
    X(keysRightValue, Text)                                                                             \
    X(keysConfirmLabel, Text)                                                                           \
    X(keysConfirmValue, Text)                                                                           \
    X(keysBackLabel, Text)                                                                              \
    X(keysBackValue, Text)                                                                              \
    X(keysPrompt, Text)                                                                                 \
    X(flashWarning, None)                                                                               \
    X(flashWarningText, Text)                                                                           \
    X(flashWarningCalmLabel, Text)                                                                      \
    X(flashWarningCalmToggleImage, Image)                                                               \
    X(playingPausedLeave, Button)                                                                       \
    X(playingPausedLeaveConfirm, None)                                                                  \
    X(playingPausedLeaveConfirmText, Text)

// Tutorial
#define ZORBLENT_ELEMENTS_TUTORIAL(X)                                                                   \
    X(tutorial, None)                                                                                   \
    X(tutorialText, Text)                                                                               \
    X(tutorialLeft, None)                                                                               \
    X(tutorialRight, None)

// Round
#define ZORBLENT_ELEMENTS_ROUND(X)                                                                      \
    X(playingTimer, None)                                                                               \
    X(playingTimerText, Text)                                                                           \
    X(playingBest, None)                                                                                \
    X(playingBestTimerText, Text)                                                                       \
    X(playingBestTimerProgress, None)                                                                   \
    X(playingNewRecord, None)                                                                           \
    X(playingNewUnlock, None)                                                                           \
    X(playingNewUnlockText, Text)                                                                       \
    X(playingPaused, None)                                                                              \
    X(playingPausedText, None)                                                                          \
    X(playingPausedTextText, Text)                                                                      \
    X(playingCoinReward, None)                                                                          \
    X(playingCoinRewardText, Text)                                                                      \
    X(playingHoldTip, None)                                                                             \
    X(playingHoldTipText, Text)                                                                         \
    X(playingSlowMotionButton, None)                                                                    \
    X(playingSlowMotionButtonButton, Button)                                                            \
    X(watching, None)                                                                                   \
    X(watchingTitleText, Text)                                                                          \
    X(watchingPauseIcon, Image)                                                                         \
    X(watchingPlayIcon, Image)                                                                          \
    X(watchingSpeedIcon, Image)                                                                         \
    X(watchingPause, None)                                                                              \
    X(watchingSpeed, None)                                                                              \
    X(watchingAgain, None)                                                                              \
    X(watchingRunText, Text)

// Game over
#define ZORBLENT_ELEMENTS_GAME_OVER(X)                                                                  \
    X(gameOver, None)                                                                                   \
    X(gameOverTitle, None)                                                                              \
    X(gameOverTitleText, Text)                                                                          \
    X(gameOverText, Text)                                                                               \
    X(gameOverAttemptsValue, Text)                                                                      \
    X(gameOverBestValue, Text)                                                                          \
    X(gameOverLastValue, Text)                                                                          \
    X(gameOverAccuracyValue, Text)                                                                      \
    X(gameOverBest, None)                                                                               \
    X(gameOverNewRecord, None)                                                                          \
    X(gameOverRetryPrompt, Button)                                                                      \
    X(gameOverNextPrompt, Button)                                                                       \
    X(gameOverStageSelect, Button)                                                                      \
    X(gameOverShareAndroid, Button)                                                                     \
    X(gameOverColors, None)                                                                             \
    X(gameOverColorsButton, Button)                                                                     \
    X(gameOverFreeGiftPrompt, None)                                                                     \
    X(gameOverFreeGiftPromptButton, Button)                                                             \
    X(gameOverNextColor, None)                                                                          \
    X(gameOverNextColorText, Text)                                                                      \
    X(gameOverNewColorAvailable, None)                                                                  \
    X(gameOverNewColorAvailableText, Text)

// Tip, congratulations, review, free gift
#define ZORBLENT_ELEMENTS_TIP_AND_REWARDS(X)                                                            \
    X(tipPrompt, None)                                                                                  \
    X(tipPromptText, Text)                                                                              \
    X(tipPromptCoin, None)                                                                              \
    X(tipPromptSlowMotion, None)                                                                        \
    X(tipStartPrompt, Button)                                                                           \
    X(congratulationsText, None)                                                                        \
    X(congratulationsTitleText, Text)                                                                   \
    X(congratulationsDescriptionText, Text)                                                             \
    X(continuePrompt, Button)                                                                           \
    X(reviewPrompt, None)                                                                               \
    X(reviewPromptText, Text)                                                                           \
    X(reviewSure, None)                                                                                 \
    X(reviewSureButton, Button)                                                                         \
    X(reviewLater, Button)                                                                              \
    X(reviewNo, Button)                                                                                 \
    X(preCoinReward, Button)                                                                            \
    X(coinReward, None)                                                                                 \
    X(coinRewardText, Text)

// Sounds and music: each is required in the scene's sound list; its source is null when the
// audio has none (a silent world), and every use checks for that.
#define ZORBLENT_SCENE_SOUNDS(X)                                                                        \
    X(soundUIAccept)                                                                                    \
    X(soundUIDenied)                                                                                    \
    X(soundUICycle)                                                                                     \
    X(soundUIWelcome)                                                                                   \
    X(soundPlayerDead)                                                                                  \
    X(soundPlayerExpand)                                                                                \
    X(soundCongratulations)                                                                             \
    X(soundNewRecord)                                                                                   \
    X(soundNewUnlock)                                                                                   \
    X(soundCoin)                                                                                        \
    X(musicEasy)                                                                                        \
    X(musicMedium)                                                                                      \
    X(musicHard)                                                                                        \
    X(musicInsane)                                                                                      \
    X(musicLudicrous)

// Every element group, in declaration order.
#define ZORBLENT_SCENE_ELEMENTS(X)                                                                      \
    ZORBLENT_ELEMENTS_SPLASH(X)                                                                         \
    ZORBLENT_ELEMENTS_WELCOME(X)                                                                        \
    ZORBLENT_ELEMENTS_LANGUAGE_MENU(X)                                                                  \
    ZORBLENT_ELEMENTS_STAGE_SELECT(X)                                                                   \
    ZORBLENT_ELEMENTS_COLORS_SHOP(X)                                                                    \
    ZORBLENT_ELEMENTS_CREDITS(X)                                                                        \
    ZORBLENT_ELEMENTS_OPTIONS(X)                                                                        \
    ZORBLENT_ELEMENTS_TUTORIAL(X)                                                                       \
    ZORBLENT_ELEMENTS_ROUND(X)                                                                          \
    ZORBLENT_ELEMENTS_GAME_OVER(X)                                                                      \
    ZORBLENT_ELEMENTS_TIP_AND_REWARDS(X)

// clang-format on
