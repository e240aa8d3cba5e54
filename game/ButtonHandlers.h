// The button handlers of Game, one line each, grouped by the file that defines them. Game.h declares
// a member function per entry (void, no arguments) and game/Handlers.cpp makes the one table from
// the names the scene's buttons use to those functions: the scene loader checks every button
// against it and the runner presses buttons by it.
#pragma once

#include "platform/LanguageList.h"

// clang-format off

// State machine: game/StateMachine.cpp
#define ZORBLENT_HANDLERS_STATE_MACHINE(X)                                                              \
    X(OnWelcomeStartPromptPressed)                                                                      \
    X(OnWelcomeCreditsPressed)                                                                          \
    X(OnWelcomeLocalePressed)                                                                           \
    X(OnGameOverRetryPromptPressed)                                                                     \
    X(OnGameOverNextPromptPressed)                                                                      \
    X(OnGameOverStageSelectPromptPressed)                                                               \
    X(OnTipStartPressed)                                                                                \
    X(OnPreCoinRewardPressed)                                                                           \
    X(OnContinuePressed)                                                                                \
    X(OnBackButton)

// Slow motion and pause: game/SlowMotionAndPause.cpp
#define ZORBLENT_HANDLERS_SLOW_MOTION(X)                                                                \
    X(OnPlayingSlowMotionPressed)                                                                       \
    X(OnPlayingPausedPressed)                                                                           \
    X(OnPlayingLeavePressed)

// Saved progress: progress/SavedProgress.cpp
#define ZORBLENT_HANDLERS_PROGRESS(X)                                                                   \
    X(OnResetConfirm)                                                                                   \
    X(OnResetCancel)                                                                                    \
    X(OnCreditsReset)

// Stage select: progress/StageSelect.cpp
#define ZORBLENT_HANDLERS_STAGE_SELECT(X)                                                               \
    X(OnStageSelectLeftPressed)                                                                         \
    X(OnStageSelectRightPressed)                                                                        \
    X(OnStageSelectStartPromptPressed)                                                                  \
    X(OnStageSelectLockedPressed)                                                                       \
    X(OnStageSelectWatchPressed)

// Watching a replay: game/Watching.cpp
#define ZORBLENT_HANDLERS_WATCHING(X)                                                                   \
    X(OnWatchingPausePressed)                                                                           \
    X(OnWatchingSpeedPressed)                                                                           \
    X(OnWatchingLeavePressed)                                                                           \
    X(OnWatchingAgainPressed)

// Colours shop: progress/ColorsShop.cpp
#define ZORBLENT_HANDLERS_COLORS_SHOP(X)                                                                \
    X(OnStageSelectColorsPressed)                                                                       \
    X(OnColorsShopBackPressed)                                                                          \
    X(OnColorsShopLeftPressed)                                                                          \
    X(OnColorsShopRightPressed)                                                                         \
    X(OnColorsShopBuyPressed)                                                                           \
    X(OnColorsShopLockedPressed)                                                                        \
    X(OnColorsShopTogglePressed)

// Credits: progress/Credits.cpp
#define ZORBLENT_HANDLERS_CREDITS(X)                                                                    \
    X(OnCreditsGameBy)                                                                                  \
    X(OnCreditsWebsite)

// Options: progress/Options.cpp
#define ZORBLENT_HANDLERS_OPTIONS(X)                                                                    \
    X(OnWelcomeOptionsPressed)                                                                          \
    X(OnOptionsMusicDownPressed)                                                                        \
    X(OnOptionsMusicUpPressed)                                                                          \
    X(OnOptionsEffectsDownPressed)                                                                      \
    X(OnOptionsEffectsUpPressed)                                                                        \
    X(OnOptionsCalmPressed)                                                                             \
    X(OnOptionsAnalyticsPressed)                                                                        \
    X(OnOptionsFullScreenPressed)                                                                       \
    X(OnOptionsOffsetDownPressed)                                                                       \
    X(OnOptionsOffsetUpPressed)                                                                         \
    X(OnOptionsCalibratePressed)                                                                        \
    X(OnCalibrationTapPressed)                                                                          \
    X(OnOptionsKeysPressed)                                                                             \
    X(OnKeysLeftPressed)                                                                                \
    X(OnKeysRightPressed)                                                                               \
    X(OnKeysConfirmPressed)                                                                             \
    X(OnKeysBackPressed)                                                                                \
    X(OnFullScreenKeyPressed)

// Game services (services/GameServicesFlow.cpp); free gift, sharing, review (services/MinorServices.cpp)
#define ZORBLENT_HANDLERS_SERVICES(X)                                                                   \
    X(OnWelcomeSignInPressed)                                                                           \
    X(OnWelcomeAchievementsPressed)                                                                     \
    X(OnStageSelectLeaderboardPressed)                                                                  \
    X(OnGameOverFreeGiftPressed)                                                                        \
    X(OnGameOverSharePressed)                                                                           \
    X(OnStageSelectSharePressed)                                                                        \
    X(OnReviewYes)                                                                                      \
    X(OnReviewLater)                                                                                    \
    X(OnReviewNo)

// Language menu: text/Language.cpp, one OnLanguage<handler>Pressed per row of platform/LanguageList.h
#define ZORBLENT_LANGUAGE_HANDLER(X, name, number, locale, file, face, handler, ...) X(OnLanguage##handler##Pressed)
// Hands the row macro and X to ZORBLENT_LANGUAGES, which passes X on as the first argument of each
// row, so the languages need no list of their own here. The row macro picks the handler by
// position: it is the sixth column after X, and the columns behind it vanish in the ellipsis. A
// row whose sixth column is Foo becomes X(OnLanguageFooPressed). A new row therefore needs a
// member function of that name defined in Game, and a column inserted before the sixth would paste
// the wrong word into the names.
#define ZORBLENT_HANDLERS_LANGUAGE(X) ZORBLENT_LANGUAGES(ZORBLENT_LANGUAGE_HANDLER, X)

// Applies X to the entries of each group in turn. Nothing but white space stands between two
// expansions, so X must bring its own semicolon or comma, and X takes exactly one argument, the
// bare function name. A group not listed here gets neither its declarations nor its table entries,
// even if its own macro exists. A name may stand in one group only: the declarations are made from
// this list, and a class cannot declare the same member function twice.
#define ZORBLENT_BUTTON_HANDLERS(X)                                                                     \
    ZORBLENT_HANDLERS_STATE_MACHINE(X)                                                                  \
    ZORBLENT_HANDLERS_SLOW_MOTION(X)                                                                    \
    ZORBLENT_HANDLERS_PROGRESS(X)                                                                       \
    ZORBLENT_HANDLERS_STAGE_SELECT(X)                                                                   \
    ZORBLENT_HANDLERS_WATCHING(X)                                                                       \
    ZORBLENT_HANDLERS_COLORS_SHOP(X)                                                                    \
    ZORBLENT_HANDLERS_CREDITS(X)                                                                        \
    ZORBLENT_HANDLERS_OPTIONS(X)                                                                        \
    ZORBLENT_HANDLERS_SERVICES(X)                                                                       \
    ZORBLENT_HANDLERS_LANGUAGE(X)

// clang-format on
