// The data members of Game, one line each, grouped by subsystem. Game.h declares the members from
// these lists and the runner's field table (devtools/FieldTable.cpp) reads them from the same
// lists, so a field added here is queryable by name and compared by the replay tests without a
// second edit.
//
// Every group takes four forms, each called with the member's type, its name and (but TABLE) its
// initial value or constant value:
//   FIELD(type, name, init...)     a member, read by its value
//   CONSTANT(type, name, value...) a static constexpr tuning constant, read by its value
//   SPECIAL(type, name, init...)   a member read by a reader of its own, ReadSpecial_<name> in the
//                                  field table (a pointer shown by what it points to)
//   TABLE(type, name)              a static reference to a constant table defined in its subsystem
// A type holding a comma goes through one of the aliases below (the macro would split it).
//
// Names: every member is m_camelCase, the values the rules change and the tuning constants they
// only read alike (the rules read both the same way). Two kinds keep a form of their own: what the
// game holds of the scene keeps the scene's bare name (meshFilter, mainCameraComponent, mainFont,
// headingFont, asianFont, as the elements and sounds of game/SceneRefs.h), and the five stage
// tempos are kMusicBPM<Stage>, so that none is read as the field m_musicBPM they set.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"
#include "game/Scheduler.h"
#include "game/progress/KeyBindings.h"
#include "game/text/TextFit.h"
#include "game/text/TextManager.h"
#include "game/ui/MotionBehaviours.h"
#include "platform/Platform.h"
#include "platform/Score.h"

namespace zorblent {

// An incomplete type is enough here. ColorCatalogueTable only names an array of it, and the one
// member of that type is a static reference, which needs no size. Code that indexes m_colorData
// needs the full definition of ColorData first.
struct ColorData;

template <typename T>
using PerDifficulty = std::array<T, kDifficultyCount>;
template <typename T>
using TopThree = std::array<T, 3>;
template <std::size_t N>
using FixedTexts = std::array<std::string_view, N>;
using TimeTextBuffer = std::array<char, 64>;
using CalibrationTaps = std::array<float, 64>;
using ColorCatalogueTable = std::array<ColorData, kColorSchemeCount>;

// clang-format off

#define ZORBLENT_FIELDS_CONTROLLER(FIELD, CONSTANT, SPECIAL, TABLE)                                        \
    FIELD(GameState, m_gameState, GameState::Invalid)                                                       \
    FIELD(GameState, m_returnToGameState, GameState::Invalid)                                               \
    FIELD(float, m_stateTimer, 0.0f)                                                                        \
    FIELD(float, m_timer, 0.0f)                                                                             \
    FIELD(Difficulty, m_difficulty, Difficulty::Easy)                                                       \
    CONSTANT(PerDifficulty<std::string_view>, m_difficultyNames, {"8-BIT", "16-BIT", "32-BIT", "64-BIT",    \
                                                                  "128-BIT"})                               \
    CONSTANT(PerDifficulty<std::string_view>, m_difficultyDescriptions, {"NORMAL", "MEDIUM", "HARD",        \
                                                                         "INSANE", "CIRCULAR"})             \
    FIELD(PerDifficulty<int>, m_attempts, {})                                                               \
    FIELD(PerDifficulty<float>, m_bestTime, {})                                                             \
    FIELD(PerDifficulty<int>, m_bestTimeReported, {})                                                       \
    FIELD(float, m_lastTime, 0.0f)                                                                          \
    FIELD(bool, m_unlockedNewLevelLastRound, false)                                                         \
    FIELD(int, m_shownCongratulations, 0)                                                                   \
    FIELD(int, m_gameOverTipCounter, 0)                                                                     \
    CONSTANT(FixedTexts<7>, m_gameOverTips, {                                                               \
        "EARN COINS BY MATCHING SHAPES.\nYOU CAN USE COINS TO BUY NEW COLORS.",                             \
        "YOU CAN ALSO USE COINS IN-GAME TO\nSLOW DOWN TIME IN TRICKY SECTIONS.",                            \
        "SHAPES APPEAR IN DISTINCT PATTERNS.\nLEARN THE PATTERNS TO SURVIVE LONGER.",                       \
        "COLORS HELP YOU SEE NEW PATTERNS.\nEACH PATTERN CHANGES THE COLORS.",                              \
        "IF YOU'VE MATCHED A SHAPE EARLY,\nSTART ANTICIPATING THE NEXT SHAPE.",                             \
        "AFTER ACHIEVING A NEW RECORD,\nYOU'LL EARN MORE COINS IN THAT ROUND.",                             \
        "LEARN THE PATTERNS OF HARDER STAGES\nBY PLAYING EASIER STAGES FOR LONGER.",                        \
    })                                                                                                      \
    FIELD(ReviewStatus, m_reviewStatus, ReviewStatus::Undecided)                                            \
    FIELD(bool, m_reviewNaggedThisSession, false)                                                           \
    FIELD(bool, m_watchedVideo, false)                                                                      \
    FIELD(bool, m_canPlayerBuyAnyColor, false)                                                              \
    FIELD(int, m_coins, 0)                                                                                  \
    FIELD(int, m_coinsTotal, 0)                                                                             \
    FIELD(int, m_coinsTotalGameplay, 0)                                                                     \
    FIELD(int, m_coinsTotalReward, 0)                                                                       \
    FIELD(int, m_coinsInterpolated, 0)                                                                      \
    FIELD(float, m_flashTimer, -1.0f)                                                                       \
    FIELD(bool, m_localizationEnabled, true)                                                                \
    CONSTANT(int, m_slowFrameRate, 60)                                                                      \
    CONSTANT(int, m_fastFrameRate, 60)                                                                      \
    /* Shown by how many calls wait in it. */                                                               \
    SPECIAL(Scheduler, m_scheduler, {})

#define ZORBLENT_FIELDS_FRAME_LOOP(FIELD, CONSTANT, SPECIAL, TABLE)                                         \
    FIELD(bool, m_slowMotion, false)                                                                        \
    FIELD(float, m_musicBPM, 120.0f)                                                                        \
    FIELD(float, m_musicBeatTime, 0.5f)                                                                     \
    FIELD(float, m_musicSixteenthTime, 0.125f)                                                              \
    FIELD(float, m_musicMeasureTime, 2.0f)                                                                  \
    /* Shown by the name of the stage's music source it is. */                                              \
    SPECIAL(AudioSource*, m_musicCurrent, nullptr)                                                          \
    FIELD(float, m_musicCurrentStartSeekTime, 0.0f)                                                         \
    CONSTANT(float, m_latencyCompensation, 0.009f)                                                          \
    FIELD(float, m_fps, 60.0f)                                                                              \
    FIELD(float, m_fpsAvg, 60.0f)                                                                           \
    FIELD(bool, m_applicationPaused, false)                                                                 \
    FIELD(float, m_coinBounceTime, -100.0f)                                                                 \
    FIELD(bool, m_animateLeftArrow, false)                                                                  \
    FIELD(bool, m_animateRightArrow, false)                                                                 \
    FIELD(float, m_stageSelectLockedTextBounceTime, -100.0f)                                                \
    FIELD(bool, m_tutorialTappedLeft, false)                                                                \
    FIELD(bool, m_tutorialTappedRight, false)                                                               \
    FIELD(int, m_godModeCount, 0)                                                                           \
    FIELD(int, m_unlockAllCount, 0)                                                                         \
    FIELD(int, m_fpsCount, 0)                                                                               \
    FIELD(int, m_unlimitedCoinsCount, 0)                                                                    \
    /* The stage's best time, read once per frame. */                                                       \
    FIELD(float, m_bestTimeAtFrameStart, 0.0f)                                                              \
    FIELD(bool, m_roundMissedThisFrame, false)

#define ZORBLENT_FIELDS_ROUND(FIELD, CONSTANT, SPECIAL, TABLE)                                              \
    FIELD(int, m_lastTrackIndex, 0)                                                                         \
    FIELD(int, m_lastTrackStartOffset, 0)                                                                   \
    FIELD(float, m_totalPlayerPolygonDelta, 0.0f)                                                           \
    FIELD(int, m_totalPlayerPolygonCount, 0)                                                                \
    FIELD(float, m_lastPlayerPolygonDelta, 0.0f)                                                            \
    FIELD(float, m_lastPlayerPolygonTime, -1.0f)                                                            \
    FIELD(bool, m_playingNewRecordShownThisRound, false)                                                    \
    FIELD(float, m_playingCoinRewardAnimationStartTime, -100.0f)                                            \
    CONSTANT(float, m_playerPolygonDeltaTolerance, 0.99f)                                                   \
    CONSTANT(int, m_unlockTime, 60)                                                                         \
    CONSTANT(float, m_unlockRoundingError, 0.01f)                                                           \
    CONSTANT(float, m_achievementTime, 120.0f)                                                              \
    CONSTANT(int, m_trackLength, 8192)                                                                      \
    CONSTANT(int, m_trackLookAhead, 128)

#define ZORBLENT_FIELDS_PLAYER_INPUT(FIELD, CONSTANT, SPECIAL, TABLE)                                       \
    FIELD(float, m_playerSides, 4.0f)                                                                       \
    FIELD(float, m_desiredPlayerSides, 4.0f)                                                                \
    FIELD(float, m_oldPlayerSides, 4.0f)                                                                    \
    FIELD(float, m_playerSidesMax, 5.0f)                                                                    \
    FIELD(float, m_lastInput, 0.0f)                                                                         \
    FIELD(float, m_horizontalInput, 0.0f)                                                                   \
    FIELD(float, m_forcePlayerMaxSidesTime, -1.0f)                                                          \
    FIELD(float, m_forcePlayerMaxSidesStart, -1.0f)                                                         \
    CONSTANT(float, m_playerSidesMin, 3.0f)                                                                 \
    CONSTANT(float, m_playerSidesPerBeat, 4.0f)                                                             \
    CONSTANT(float, m_playerSidesDefault, 4.0f)                                                             \
    CONSTANT(float, m_playerSidesMaxEasy, 5.0f)                                                             \
    CONSTANT(float, m_playerSidesMaxNormal, 6.0f)                                                           \
    CONSTANT(float, m_playerSidesMaxLudicrous, 7.0f)

#define ZORBLENT_FIELDS_SLOW_MOTION(FIELD, CONSTANT, SPECIAL, TABLE)                                        \
    FIELD(float, m_pausedCountdownTime, -1.0f)                                                              \
    CONSTANT(float, m_slowMotionRate, 0.5f) /* the round clock's speed and the music's pitch */

#define ZORBLENT_FIELDS_TRACK(FIELD, CONSTANT, SPECIAL, TABLE)                                              \
    FIELD(std::vector<int>, m_track, {})                                                                    \
    FIELD(std::vector<int>, m_trackReward, {})                                                              \
    FIELD(std::vector<int>, m_trackShapeIndex, {})                                                          \
    FIELD(int, m_colorSeed, 0)                                                                              \
    FIELD(float, m_cameraSizeLerpTime, 0.5f)                                                                \
    CONSTANT(float, kMusicBPMEasy, 120.0f)                                                                  \
    CONSTANT(float, kMusicBPMMedium, 135.0f)                                                                \
    CONSTANT(float, kMusicBPMHard, 144.0f)                                                                  \
    CONSTANT(float, kMusicBPMInsane, 156.0f)                                                                \
    CONSTANT(float, kMusicBPMLudicrous, 175.0f)

#define ZORBLENT_FIELDS_MESH_BUILDER(FIELD, CONSTANT, SPECIAL, TABLE)                                       \
    /* False where no one looks (a replay checked on a server): the play field is not drawn. */          \
    FIELD(bool, m_drawsField, true)                                                                         \
    /* The scene's mesh holder, bound by BindScene; shown by its rotation and its mesh's sizes. */         \
    SPECIAL(MeshHolder*, meshFilter, nullptr)                                                               \
    FIELD(std::vector<Vec3>, m_meshVertices, {})                                                            \
    FIELD(std::vector<Color>, m_meshColors, {})                                                             \
    FIELD(std::vector<int>, m_meshTriangles, {})                                                            \
    FIELD(int, m_numMeshVertices, 0)                                                                        \
    FIELD(int, m_numMeshColors, 0)                                                                          \
    FIELD(int, m_numMeshTriangles, 0)                                                                       \
    CONSTANT(int, m_maxVertices, 640)                                                                       \
    CONSTANT(int, m_maxTriangles, 1536)                                                                     \
    /* Overflow accounting: once a polygon does not fit, it and every later one of the frame are */        \
    /* dropped. */                                                                                          \
    FIELD(bool, m_meshFull, false)                                                                          \
    FIELD(int, m_meshPolygonsDroppedThisFrame, 0)                                                           \
    FIELD(std::int64_t, m_meshFramesWithDrops, 0)

#define ZORBLENT_FIELDS_COLOR_SCHEMES(FIELD, CONSTANT, SPECIAL, TABLE)                                      \
    /* The catalogue, drawing/ColorCatalogue.h. */                                                          \
    TABLE(ColorCatalogueTable, m_colorData)                                                                 \
    FIELD(std::vector<int>, m_colorsOwned, {})                                                              \
    FIELD(std::vector<int>, m_colorsDisabled, {})                                                           \
    FIELD(std::vector<int>, m_listColorsOwned, {})                                                          \
    FIELD(std::vector<int>, m_listColorsOwnedAndEnabled, {})                                                \
    FIELD(int, m_colorShopActiveColor, 0)

#define ZORBLENT_FIELDS_SCENE_DRAWING(FIELD, CONSTANT, SPECIAL, TABLE)                                      \
    /* The scene's camera, bound by BindScene; shown by its position and background. */                    \
    SPECIAL(Camera*, mainCameraComponent, nullptr)                                                          \
    FIELD(float, m_meshRoll, 0.0f)                                                                          \
    CONSTANT(Color, m_playerRadiusOuterColor, Color::White())                                               \
    CONSTANT(Color, m_playerRadiusInnerColor, Color::Black())                                               \
    CONSTANT(float, m_playerRadiusOuter, 2.0f)                                                              \
    CONSTANT(float, m_playerRadiusInner, 1.75f)                                                             \
    CONSTANT(float, m_playerRadiusInnerLastPolygon, 1.5f)                                                   \
    CONSTANT(float, m_flashDuration, 0.06666f)                                                              \
    CONSTANT(float, m_flashRadius, 100.0f)

#define ZORBLENT_FIELDS_PROGRESS_AND_LANGUAGE(FIELD, CONSTANT, SPECIAL, TABLE)                              \
    FIELD(PlatformLanguage, m_language, PlatformLanguage::Unknown)                                          \
    FIELD(bool, m_languageLoaded, false)                                                                    \
    SPECIAL(TextManager, m_textManager, {})                                                                 \
    CONSTANT(std::string_view, mainFont, "body")                                                            \
    CONSTANT(std::string_view, headingFont, "heading")                                                      \
    FIELD(std::string_view, asianFont, {}) /* the CJK face of the language in force, if it has one */       \
    SPECIAL(TextFits, m_textFits, {})

#define ZORBLENT_FIELDS_STAGE_SELECT(FIELD, CONSTANT, SPECIAL, TABLE)                                       \
    FIELD(TimeTextBuffer, m_timeString, {})                                                                 \
    /* How far the stage select moved the bottom row's buttons to centre the shown ones, canvas units. */  \
    FIELD(float, m_bottomRowShift, 0.0f)                                                                    \
    CONSTANT(float, m_leaderboardScoreMultiplier, kScoreUnitsPerSecond)

// A game that plays a replay for watching (the host's viewer sets m_watching) and the controls the
// viewer reads; none of them is read by the round's rules.
#define ZORBLENT_FIELDS_WATCHING(FIELD, CONSTANT, SPECIAL, TABLE)                                           \
    FIELD(bool, m_watching, false)                                                                          \
    FIELD(bool, m_watchingPaused, false)                                                                    \
    FIELD(bool, m_watchingFast, false)                                                                      \
    FIELD(bool, m_watchingLeft, false)                                                                      \
    FIELD(bool, m_watchingAgain, false)                                                                     \
    FIELD(bool, m_watchingEnded, false)

#define ZORBLENT_FIELDS_GAME_SERVICES(FIELD, CONSTANT, SPECIAL, TABLE)                                      \
    FIELD(SignedInStatus, m_signedInStatus, SignedInStatus::Unknown)                                        \
    /* The last sign-in got no answer (the server away): it is tried again by itself, later and later. */ \
    FIELD(bool, m_signInUnanswered, false)                                                                  \
    FIELD(float, m_signInRetryAt, 0.0f)                                                                     \
    FIELD(float, m_signInRetryDelay, 0.0f)                                                                  \
    /* The client's identifiers of the stage leaderboards and achievements, from the build settings. */    \
    FIELD(PerDifficulty<std::string>, m_leaderboardIds, {})                                                 \
    FIELD(PerDifficulty<std::string>, m_achievementIds, {})                                                 \
    FIELD(PerDifficulty<TopThree<std::string>>, m_leaderboardScoreUserID, {})                               \
    FIELD(PerDifficulty<TopThree<std::string>>, m_leaderboardScoreName, {})                                 \
    FIELD(PerDifficulty<TopThree<float>>, m_leaderboardScoreTime, {})

#define ZORBLENT_FIELDS_SCREENSHOT(FIELD, CONSTANT, SPECIAL, TABLE)                                         \
    FIELD(bool, m_screenshotProcessing, false)                                                              \
    CONSTANT(std::string_view, m_screenshotFileName, "Zorblent.png")

// The player's options, saved under their own keys and kept by a reset.
#define ZORBLENT_FIELDS_OPTIONS(FIELD, CONSTANT, SPECIAL, TABLE)                                            \
    FIELD(int, m_musicVolume, 10)   /* steps of kVolumeSteps: 10 is full volume */                          \
    FIELD(int, m_effectsVolume, 10)                                                                         \
    FIELD(bool, m_fewerFlashes, false)                                                                      \
    FIELD(bool, m_analyticsOn, true)                                                                        \
    FIELD(bool, m_fullScreen, false)                                                                        \
    FIELD(bool, m_flashWarningSeen, false)                                                                  \
    /* How much later than the music's reported position the player hears it, ms. */                       \
    FIELD(int, m_audioOffsetMs, 0)                                                                          \
    /* The calibration's taps so far, as music positions. */                                               \
    FIELD(CalibrationTaps, m_calibrationTaps, {})                                                           \
    FIELD(int, m_calibrationTapCount, 0)                                                                    \
    /* The keyboard's chosen keys, and the action whose row waits for its new key (-1: none). */           \
    SPECIAL(KeyBindings, m_keyBindings, {})                                                                 \
    FIELD(int, m_keyCapture, -1)                                                                            \
    CONSTANT(int, kAudioOffsetStepMs, 5)                                                                    \
    CONSTANT(int, kVolumeSteps, 10)

#define ZORBLENT_FIELDS_MOTION_BEHAVIOURS(FIELD, CONSTANT, SPECIAL, TABLE)                                  \
    /* Shown by how many behaviours of the scene it runs. */                                               \
    SPECIAL(MotionBehaviours, m_motionBehaviours, {})

// Every group, in declaration order (the order the runner prints them in).
#define ZORBLENT_GAME_FIELDS(FIELD, CONSTANT, SPECIAL, TABLE)                                               \
    ZORBLENT_FIELDS_CONTROLLER(FIELD, CONSTANT, SPECIAL, TABLE)                                             \
    ZORBLENT_FIELDS_FRAME_LOOP(FIELD, CONSTANT, SPECIAL, TABLE)                                             \
    ZORBLENT_FIELDS_ROUND(FIELD, CONSTANT, SPECIAL, TABLE)                                                  \
    ZORBLENT_FIELDS_PLAYER_INPUT(FIELD, CONSTANT, SPECIAL, TABLE)                                           \
    ZORBLENT_FIELDS_SLOW_MOTION(FIELD, CONSTANT, SPECIAL, TABLE)                                            \
    ZORBLENT_FIELDS_TRACK(FIELD, CONSTANT, SPECIAL, TABLE)                                                  \
    ZORBLENT_FIELDS_MESH_BUILDER(FIELD, CONSTANT, SPECIAL, TABLE)                                           \
    ZORBLENT_FIELDS_COLOR_SCHEMES(FIELD, CONSTANT, SPECIAL, TABLE)                                          \
    ZORBLENT_FIELDS_SCENE_DRAWING(FIELD, CONSTANT, SPECIAL, TABLE)                                          \
    ZORBLENT_FIELDS_PROGRESS_AND_LANGUAGE(FIELD, CONSTANT, SPECIAL, TABLE)                                  \
    ZORBLENT_FIELDS_STAGE_SELECT(FIELD, CONSTANT, SPECIAL, TABLE)                                           \
    ZORBLENT_FIELDS_WATCHING(FIELD, CONSTANT, SPECIAL, TABLE)                                               \
    ZORBLENT_FIELDS_GAME_SERVICES(FIELD, CONSTANT, SPECIAL, TABLE)                                          \
    ZORBLENT_FIELDS_SCREENSHOT(FIELD, CONSTANT, SPECIAL, TABLE)                                             \
    ZORBLENT_FIELDS_OPTIONS(FIELD, CONSTANT, SPECIAL, TABLE)                                                \
    ZORBLENT_FIELDS_MOTION_BEHAVIOURS(FIELD, CONSTANT, SPECIAL, TABLE)

// clang-format on

// The declarations Game.h makes from the lists.
#define ZORBLENT_DECLARE_FIELD(type, name, ...) type name = __VA_ARGS__;
#define ZORBLENT_DECLARE_CONSTANT(type, name, ...) static constexpr type name = __VA_ARGS__;
#define ZORBLENT_DECLARE_TABLE(type, name) static const type& name;
#define ZORBLENT_DECLARE_FIELDS(GROUP) \
    GROUP(ZORBLENT_DECLARE_FIELD, ZORBLENT_DECLARE_CONSTANT, ZORBLENT_DECLARE_FIELD, ZORBLENT_DECLARE_TABLE)

}  // namespace zorblent
