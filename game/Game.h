// Zorblent's controller: the one object that owns the whole game state.
//
// The host creates a Game with the platform (time, input, random, audio, preferences, services)
// and the loaded scene, binds it to the scene's elements (BindScene), then calls Initialize once,
// OnFirstFrame once, Tick every frame, the button handlers between frames (CallHandler) and
// OnAppPause when the app loses or regains the foreground. Nothing else advances time.
//
// The state is a flat set of fields named as the game's design names them, grouped below by
// subsystem. Member functions live in the folder of their subsystem: game/ (states and frame loop,
// round, input, slow motion and pause), track/, drawing/, progress/, services/, text/, ui/.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameTypes.h"
#include "game/Scheduler.h"
#include "platform/Platform.h"
#include "text/TextManager.h"

namespace zorblent {

struct ColorData;
struct LanguageEntry;

// What the last fit of a text found: the size it set and whether the text fits its box at or
// above the smallest size its element allows.
struct TextFit {
    const Element* element = nullptr;
    int size = 0;
    bool fits = true;
};

// An analytics event's parameters, gathered in a fixed buffer so sending allocates nothing.
struct EventParams {
    std::array<AnalyticsParam, 12> items{};
    std::size_t count = 0;

    EventParams& Add(std::string_view name, AnalyticsValue value) {
        if (count < items.size()) items[count++] = {name, value};
        return *this;
    }
    std::span<const AnalyticsParam> Span() const { return {items.data(), count}; }
};

class Game {
public:
    Game(Platform& platform, Scene& scene);

    // Binds every scene element and sound the game refers to. Returns the problems found (an
    // element missing, or lacking the text, image or button part the game uses); empty when all
    // is bound. The game must not start with problems.
    std::vector<std::string> BindScene();

    // ---- Engine entry points
    void Initialize();
    void OnFirstFrame();
    void Tick();
    void OnAppPause(bool paused);

    // A button press: calls the handler of that name. False when no handler has the name.
    bool CallHandler(std::string_view handlerName);
    static bool IsHandlerName(std::string_view handlerName);

    // ---- State machine
    void SetGameState(GameState newGameState);
    void SetActiveState(GameState gameState, bool activeState);
    GameState NextRoundStartState(bool fromStageSelect) const;

    void OnWelcomeStartPromptPressed();
    void OnWelcomeCreditsPressed();
    void OnWelcomeLocalePressed();
    void OnGameOverRetryPromptPressed();
    void OnGameOverNextPromptPressed();
    void OnGameOverStageSelectPromptPressed();
    void OnTipStartPressed();
    void OnPreCoinRewardPressed();
    void OnContinuePressed();
    void OnBackButton();
    void EnterSplashScreen();
    void EnterStageSelect();
    void EnterColorsShop();
    void EnterTutorial();
    void EnterPlaying();
    void EnterGameOver();
    void EnterTip();
    void EnterPreCoinReward();
    int RoundAccuracy() const;
    void StoreCoinCounts();

    // ---- Frame loop pieces
    void TickSplashScreen();
    void TickWelcome();
    void TickStageSelect();
    void TickColorsShop();
    void TickCredits();
    void TickTutorial(float roundDelta);
    void TickGameOver();
    void TickPreCoinReward();
    void TickCoinWallet();
    void TickMusicLock();
    void TickDeveloperKeys();
    void TickFpsText();
    Color BeatColor(int beatNumber);
    void PlaySound(AudioSource* source);

    // ---- Round
    void TickRoundTrack(float roundDelta);
    void TickPlaying(float roundDelta);
    void TickPreGameOver();
    void TickInRoundCoinLabel();
    void EndRound();
    void ChargeSlowMotion();
    void JudgeShape(int trackIndex, int sides);
    void PayCoins(int trackIndex);

    // ---- Player input
    void HandlePlayerInput(float timerDeltaTime);
    bool IsPlayerForcedToMaxSides() const;

    // ---- Slow motion and pause
    void SetSlowMotion(bool slowMotion);
    void OnPlayingSlowMotionPressed();
    void OnPlayingPausedPressed();
    void TickPaused();

    // ---- Track
    bool NeedsTutorial(Difficulty difficulty) const;
    void CopyPatternIntoTrack(int& trackShapeCount, int& trackOffset, int patternLength, int pattern);
    void GenerateNewTrack(Difficulty difficulty, bool forMenu);
    void ResetMenuTrack();
    void ResetPlayerPawnAndGenerateNewTrack();

    // ---- Mesh builder
    void BeginUpdateMesh();
    void DrawPolygon(float sides, float radius, float rotation, float depth, Color color);
    void EndUpdateMesh();
    void CreateMeshBuffers();

    // ---- Colour schemes
    Color GetPolygonColor(float trackStartOffset, int trackIndex, int shapeIndex) const;
    // Entries of m_colorsOwned and m_colorsDisabled; false for an index they do not hold.
    bool IsColorOwned(int scheme) const;
    bool IsColorDisabled(int scheme) const;

    // ---- Scene drawing
    void UpdateCameraAndTumble();
    void DrawTrackShape(int slot, int trackIndex, int sides, float trackPosition);
    void DrawPlayer();
    void DrawFlash();

    // ---- Saved progress
    void LoadData();
    void ResetData();
    void OnResetConfirm();
    void OnResetCancel();
    void OnCreditsReset();

    // ---- Stage select
    void SetDifficulty(Difficulty newDifficulty);
    void RefreshStageSelectContents();
    // The text of a time, cut to tenths. Valid until the next call (one reusable buffer).
    std::string_view GetTimeString(float seconds);
    void LoadMusic(bool load);
    void OnStageSelectLeftPressed();
    void OnStageSelectRightPressed();
    void OnStageSelectStartPromptPressed();
    void OnStageSelectLockedPressed();

    // ---- Colours shop
    bool CanPlayerBuyAnyColor() const;
    int GetMinimumCoinsToNextColorPlayerCanBuy() const;
    void RefreshColorsShopContents();
    int GetFirstColorPlayerCanBuy() const;
    void OnStageSelectColorsPressed();
    void OnColorsShopBackPressed();
    void OnColorsShopLeftPressed();
    void OnColorsShopRightPressed();
    void OnColorsShopBuyPressed();
    void OnColorsShopLockedPressed();
    void OnColorsShopTogglePressed();

    // ---- Game services
    void StartSignIn();
    void HandleSignInResult(bool success);
    void RefreshSignInButton(Element* signedInElement, Element* signInButton);
    void RefreshStageSelectTopLeaderboardContents();
    void SubmitLeaderboardScoreAndUnlockAchievement(float time, bool bestTime, Difficulty difficulty);
    void RequestLeaderboardScores(int specificDifficulty);

    void OnWelcomeSignInPressed();
    void OnWelcomeAchievementsPressed();
    void OnStageSelectLeaderboardPressed();

    // ---- Credits
    void OnCreditsGameBy();
    void OnCreditsWebsite();

    // ---- Free gift
    void OnGameOverFreeGiftPressed();

    // ---- Screenshot sharing
    void OnGameOverSharePressed();
    void OnStageSelectSharePressed();

    // ---- Review prompt
    void OnReviewYes();
    void OnReviewLater();
    void OnReviewNo();

    // ---- Analytics
    void SendEvent(std::string_view name, std::span<const AnalyticsParam> params = {});
    void SendEvent(std::string_view name, const EventParams& params) { SendEvent(name, params.Span()); }
    // "difficulty", "coins", "coinsTotal", "coinsTotalGameplay", "coinsTotalReward", "colorsOwned".
    EventParams& AddStageProgress(EventParams& params) const;
    // The summary set: "difficulty", "time", "bestTime", "attempts", then the four coin counts and "colorsOwned".
    EventParams& AddSummary(EventParams& params) const;

    // ---- Text and language
    std::string_view GetText(std::string_view key) const;
    void LoadLanguage();
    bool LoadLanguageFile(const LanguageEntry& entry);
    void ReportMissingAsianCharacters();
    void LoadLanguageDuringSplashScreen(int step);
    void OnChangeLanguage(PlatformLanguage language);
    void OnLanguageEnglishPressed();
    void OnLanguageFrenchPressed();
    void OnLanguageGermanPressed();
    void OnLanguageIndonesianPressed();
    void OnLanguageItalianPressed();
    void OnLanguageJapanesePressed();
    void OnLanguageKoreanPressed();
    void OnLanguagePortuguesePressed();
    void OnLanguageRussianPressed();
    void OnLanguageSpanishPressed();
    void OnLanguageSimplifiedChinesePressed();
    void OnLanguageTraditionalChinesePressed();
    void ApplyTextBestFit(Element* text);
    // Replaces every character of the element's text that `font` lacks by "?" (player names).
    void SanitizeTextForFont(Element* text, const Font* font);
    // The last fit of the element's text; null when it was never fitted.
    const TextFit* FindTextFit(const Element* text) const;
    void SetText(Element* element, std::string_view text);

    // ---- UI animation helpers
    float GetAnimationValue(float animationTime) const;
    Vec3 GetLocalScaleAnimation(float animationTime) const;
    void UpdateBlinkingButton(Element* button, bool blink);

    // ---- Logging (development builds only)
    void Log(std::string_view line);

    // ================= Fields =================
    Platform& m_platform;
    Scene& m_scene;
    Scheduler m_scheduler;

    // ---- Controller
    GameState m_gameState = GameState::Invalid;
    GameState m_returnToGameState = GameState::Invalid;
    float m_stateTimer = 0.0f;
    float m_timer = 0.0f;
    Difficulty m_difficulty = Difficulty::Easy;
    static constexpr std::array<std::string_view, kDifficultyCount> m_difficultyNames = {"8-BIT", "16-BIT", "32-BIT",
                                                                                         "64-BIT", "128-BIT"};
    static constexpr std::array<std::string_view, kDifficultyCount> m_difficultyDescriptions = {
        "NORMAL", "MEDIUM", "HARD", "INSANE", "CIRCULAR"};
    std::array<int, kDifficultyCount> m_attempts{};
    std::array<float, kDifficultyCount> m_bestTime{};
    std::array<int, kDifficultyCount> m_bestTimeReported{};
    float m_lastTime = 0.0f;
    bool m_unlockedNewLevelLastRound = false;
    int m_shownCongratulations = 0;
    int m_gameOverTipCounter = 0;
    static constexpr std::array<std::string_view, 7> m_gameOverTips = {
        "EARN COINS BY MATCHING SHAPES.\nYOU CAN USE COINS TO BUY NEW COLORS.",
        "YOU CAN ALSO USE COINS IN-GAME TO\nSLOW DOWN TIME IN TRICKY SECTIONS.",
        "SHAPES APPEAR IN DISTINCT PATTERNS.\nLEARN THE PATTERNS TO SURVIVE LONGER.",
        "COLORS HELP YOU SEE NEW PATTERNS.\nEACH PATTERN CHANGES THE COLORS.",
        "IF YOU'VE MATCHED A SHAPE EARLY,\nSTART ANTICIPATING THE NEXT SHAPE.",
        "AFTER ACHIEVING A NEW RECORD,\nYOU'LL EARN MORE COINS IN THAT ROUND.",
        "LEARN THE PATTERNS OF HARDER STAGES\nBY PLAYING EASIER STAGES FOR LONGER.",
    };
    ReviewStatus m_reviewStatus = ReviewStatus::Undecided;
    bool m_reviewNaggedThisSession = false;
    bool m_watchedVideo = false;
    bool m_canPlayerBuyAnyColor = false;
    int m_coins = 0;
    int m_coinsTotal = 0;
    int m_coinsTotalGameplay = 0;
    int m_coinsTotalReward = 0;
    int m_coinsInterpolated = 0;
    float m_flashTimer = -1.0f;
    bool m_localizationEnabled = true;
    static constexpr int m_slowFrameRate = 60;
    static constexpr int m_fastFrameRate = 60;

    // ---- Frame loop and music timing
    bool m_slowMotion = false;
    float m_musicBPM = 120.0f;
    float m_musicBeatTime = 0.5f;
    float m_musicSixteenthTime = 0.125f;
    float m_musicMeasureTime = 2.0f;
    AudioSource* m_musicCurrent = nullptr;
    float m_musicCurrentStartSeekTime = 0.0f;
    static constexpr float m_latencyCompensation = 0.009f;
    float m_fps = 60.0f;
    float m_fpsAvg = 60.0f;
    bool m_applicationPaused = false;
    float m_coinBounceTime = -100.0f;
    bool m_animateLeftArrow = false;
    bool m_animateRightArrow = false;
    float m_stageSelectLockedTextBounceTime = -100.0f;
    bool m_tutorialTappedLeft = false;
    bool m_tutorialTappedRight = false;
    int m_godModeCount = 0;
    int m_unlockAllCount = 0;
    int m_fpsCount = 0;
    int m_unlimitedCoinsCount = 0;
    float m_bestTimeAtFrameStart = 0.0f;  // the stage's best time read once per frame
    bool m_roundMissedThisFrame = false;

    // ---- Round
    int m_lastTrackIndex = 0;
    int m_lastTrackStartOffset = 0;
    float m_totalPlayerPolygonDelta = 0.0f;
    int m_totalPlayerPolygonCount = 0;
    float m_lastPlayerPolygonDelta = 0.0f;
    float m_lastPlayerPolgyonTime = -1.0f;
    bool m_playingNewRecordShownThisRound = false;
    float m_playingCoinRewardAnimationStartTime = -100.0f;
    static constexpr float m_playerPolygonDeltaTolerance = 0.99f;
    static constexpr int m_unlockTime = 60;
    static constexpr float m_unlockRoundingError = 0.01f;
    static constexpr float m_achievementTime = 120.0f;
    static constexpr int m_trackLength = 8192;
    static constexpr int m_trackLookAhead = 128;

    // ---- Player input
    float m_playerSides = 4.0f;
    float m_desiredPlayerSides = 4.0f;
    float m_oldPlayerSides = 4.0f;
    float m_playerSidesMax = 5.0f;
    float m_lastInput = 0.0f;
    float m_horizontalInput = 0.0f;
    float m_forcePlayerMaxSidesTime = -1.0f;
    float m_forcePlayerMaxSidesStart = -1.0f;
    static constexpr float m_playerSidesMin = 3.0f;
    static constexpr float m_playerSidesPerBeat = 4.0f;
    static constexpr float m_playerSidesDefault = 4.0f;
    static constexpr float m_playerSidesMaxEasy = 5.0f;
    static constexpr float m_playerSidesMaxNormal = 6.0f;
    static constexpr float m_playerSidesMaxLudicrous = 7.0f;

    // ---- Slow motion and pause
    float m_pausedCountdownTime = -1.0f;

    // ---- Track
    std::vector<int> m_track;
    std::vector<int> m_trackReward;
    std::vector<int> m_trackShapeIndex;
    int m_colorSeed = 0;
    float m_cameraSizeLerpTime = 0.5f;
    static constexpr float kMusicBPMEasy = 120.0f;
    static constexpr float kMusicBPMMedium = 135.0f;
    static constexpr float kMusicBPMHard = 144.0f;
    static constexpr float kMusicBPMInsane = 156.0f;
    static constexpr float kMusicBPMLudicrous = 175.0f;

    // ---- Mesh builder
    Mesh* m_mesh = nullptr;
    std::vector<Vec3> m_meshVertices;
    std::vector<Color> m_meshColors;
    std::vector<int> m_meshTriangles;
    int m_numMeshVertices = 0;
    int m_numMeshColors = 0;
    int m_numMeshTriangles = 0;
    static constexpr int m_maxVertices = 640;
    static constexpr int m_maxTriangles = 1536;
    // Overflow accounting: once a polygon does not fit, it and every later one of the frame are dropped.
    bool m_meshFull = false;
    int m_meshPolygonsDroppedThisFrame = 0;
    std::int64_t m_meshFramesWithDrops = 0;

    // ---- Colour schemes
    static const std::array<ColorData, 72>& m_colorData;  // the catalogue, drawing/ColorCatalogue.h
    std::vector<int> m_colorsOwned;
    std::vector<int> m_colorsDisabled;
    std::vector<int> m_listColorsOwned;
    std::vector<int> m_listColorsOwnedAndEnabled;
    int m_colorShopActiveColor = 0;

    // ---- Scene drawing
    float m_meshRoll = 0.0f;
    static constexpr Color m_playerRadiusOuterColor = Color::White();
    static constexpr Color m_playerRadiusInnerColor = Color::Black();
    static constexpr float m_playerRadiusOuter = 2.0f;
    static constexpr float m_playerRadiusInner = 1.75f;
    static constexpr float m_playerRadiusInnerLastPolygon = 1.5f;
    static constexpr float m_flashDuration = 0.06666f;
    static constexpr float m_flashRadius = 100.0f;

    // ---- Saved progress and language
    PlatformLanguage m_language = PlatformLanguage::Unknown;
    bool m_languageLoaded = false;
    TextManager m_textManager;
    static constexpr std::string_view mainFont = "body";
    static constexpr std::string_view headingFont = "heading";
    std::string_view asianFont;  // the CJK face of the language in force; empty for alphabetic ones
    std::array<TextFit, 24> m_textFits{};
    std::size_t m_textFitCount = 0;

    // ---- Stage select
    std::array<char, 64> m_timeString{};
    static constexpr std::string_view formatSeconds = "{0:0.0}";
    static constexpr float m_leaderboardScoreMultiplier = 10.0f;

    // ---- Game services
    SignedInStatus m_signedInStatus = SignedInStatus::Unknown;
    std::array<std::array<std::string, 3>, kDifficultyCount> m_leaderboardScoreUserID;
    std::array<std::array<std::string, 3>, kDifficultyCount> m_leaderboardScoreName;
    std::array<std::array<float, 3>, kDifficultyCount> m_leaderboardScoreTime{};

    // ---- Screenshot sharing
    bool m_screenshotProcessing = false;

    // ================= Scene references =================
    // Bound by BindScene. A name ending in Text, Button, Image or RectTransform that the scene does
    // not hold as an element of its own refers to that part of the element named without the suffix.

    // Splash, camera, mesh, frame rate
    Element* splashScreen = nullptr;
    Element* splashScreenImage = nullptr;
    Camera* mainCameraComponent = nullptr;
    MeshHolder* meshFilter = nullptr;
    Element* fpsText = nullptr;
    Element* shareTitle = nullptr;

    // Welcome
    Element* welcomeStartPrompt = nullptr;
    Element* welcomeCredits = nullptr;
    Element* welcomeLocale = nullptr;
    Element* welcomeTitleText = nullptr;
    Element* welcomeTitleTextText = nullptr;
    Element* welcomeTitleTextImage = nullptr;
    Element* welcomeTitleTextTranslated = nullptr;
    Element* welcomeTitleTextTranslatedText = nullptr;
    Element* welcomeDefeated = nullptr;
    Element* welcomeDefeatedImage = nullptr;
    Element* welcomeSignIn = nullptr;
    Element* welcomeAchievements = nullptr;
    Element* welcomeSignInAndroid = nullptr;
    Element* welcomeAchievementsAndroid = nullptr;

    // Language menu, shared back button
    Element* languageMenu = nullptr;
    Element* backButton = nullptr;

    // Stage select
    Element* stageSelectTitle = nullptr;
    Element* stageSelectTitleText = nullptr;
    Element* stageSelectLeft = nullptr;
    Element* stageSelectRight = nullptr;
    Element* stageSelectColors = nullptr;
    Element* stageSelectColorsButton = nullptr;
    Element* stageSelectDifficulty = nullptr;
    Element* stageSelectDifficultyText = nullptr;
    Element* stageSelectDifficultyTextText = nullptr;
    Element* stageSelectDifficultyDescriptionText = nullptr;
    Element* stageSelectDifficultyBestValueText = nullptr;
    Element* stageSelectDifficultyAttemptsValueText = nullptr;
    Element* stageSelectStartPrompt = nullptr;
    Element* stageSelectLocked = nullptr;
    Element* stageSelectLockedText = nullptr;
    Element* stageSelectLeaderboard = nullptr;
    Element* stageSelectLeaderboardAndroid = nullptr;
    Element* stageSelectShareAndroid = nullptr;
    Element* stageSelectShareiOS = nullptr;
    Element* stageSelectTopLeaderboard = nullptr;
    Element* stageSelectTopLeaderboardFirstName = nullptr;
    Element* stageSelectTopLeaderboardFirstTime = nullptr;
    Element* stageSelectTopLeaderboardSecondName = nullptr;
    Element* stageSelectTopLeaderboardSecondTime = nullptr;
    Element* stageSelectTopLeaderboardThirdName = nullptr;
    Element* stageSelectTopLeaderboardThirdTime = nullptr;
    Element* coinWallet = nullptr;
    Element* coinWalletText = nullptr;

    // Colours shop
    Element* colorsShop = nullptr;
    Element* colorsShopTitleText = nullptr;
    Element* colorsShopLeft = nullptr;
    Element* colorsShopRight = nullptr;
    Element* colorsShopCost = nullptr;
    Element* colorsShopCostText = nullptr;
    Element* colorsShopBack = nullptr;
    Element* colorsShopBuy = nullptr;
    Element* colorsShopBuyButton = nullptr;
    Element* colorsShopLocked = nullptr;
    Element* colorsShopToggle = nullptr;
    Element* colorsShopToggleImage = nullptr;
    Element* colorsShopNumber = nullptr;
    Element* colorsShopName = nullptr;
    Element* colorsShopCollectionStatusText = nullptr;

    // Credits and reset
    Element* credits = nullptr;
    Element* creditsReset = nullptr;
    Element* resetPrompt = nullptr;
    Element* resetConfirm = nullptr;
    Element* resetCancel = nullptr;

    // Tutorial
    Element* tutorial = nullptr;
    Element* tutorialText = nullptr;
    Element* tutorialLeft = nullptr;
    Element* tutorialRight = nullptr;

    // Round
    Element* playingTimer = nullptr;
    Element* playingTimerText = nullptr;
    Element* playingBest = nullptr;
    Element* playingBestTimerText = nullptr;
    Element* playingBestTimerProgress = nullptr;
    Element* playingNewRecord = nullptr;
    Element* playingNewUnlock = nullptr;
    Element* playingNewUnlockText = nullptr;
    Element* playingPaused = nullptr;
    Element* playingPausedText = nullptr;
    Element* playingPausedTextText = nullptr;
    Element* playingCoinReward = nullptr;
    Element* playingCoinRewardText = nullptr;
    Element* playingHoldTip = nullptr;
    Element* playingHoldTipText = nullptr;
    Element* playingSlowMotionButton = nullptr;
    Element* playingSlowMotionButtonButton = nullptr;

    // Game over
    Element* gameOver = nullptr;
    Element* gameOverTitle = nullptr;
    Element* gameOverTitleText = nullptr;
    Element* gameOverText = nullptr;
    Element* gameOverAttemptsValue = nullptr;
    Element* gameOverBestValue = nullptr;
    Element* gameOverLastValue = nullptr;
    Element* gameOverAccuracyValue = nullptr;
    Element* gameOverBest = nullptr;
    Element* gameOverNewRecord = nullptr;
    Element* gameOverRetryPrompt = nullptr;
    Element* gameOverNextPrompt = nullptr;
    Element* gameOverStageSelect = nullptr;
    Element* gameOverShareAndroid = nullptr;
    Element* gameOverColors = nullptr;
    Element* gameOverColorsButton = nullptr;
    Element* gameOverFreeGiftPrompt = nullptr;
    Element* gameOverFreeGiftPromptButton = nullptr;
    Element* gameOverNextColor = nullptr;
    Element* gameOverNextColorText = nullptr;
    Element* gameOverNewColorAvailable = nullptr;
    Element* gameOverNewColorAvailableText = nullptr;

    // Tip, congratulations, review, free gift
    Element* tipPrompt = nullptr;
    Element* tipPromptText = nullptr;
    Element* tipPromptCoin = nullptr;
    Element* tipPromptSlowMotion = nullptr;
    Element* tipStartPrompt = nullptr;
    Element* congratulationsText = nullptr;
    Element* congratulationsTitleText = nullptr;
    Element* congratulationsDescriptionText = nullptr;
    Element* continuePrompt = nullptr;
    Element* reviewPrompt = nullptr;
    Element* reviewPromptText = nullptr;
    Element* reviewSure = nullptr;
    Element* reviewSureButton = nullptr;
    Element* reviewLater = nullptr;
    Element* reviewNo = nullptr;
    Element* preCoinReward = nullptr;
    Element* coinReward = nullptr;
    Element* coinRewardText = nullptr;

    // Sounds and music (null when the scene has no such source)
    AudioSource* soundUIAccept = nullptr;
    AudioSource* soundUIDenied = nullptr;
    AudioSource* soundUICycle = nullptr;
    AudioSource* soundUIWelcome = nullptr;
    AudioSource* soundPlayerDead = nullptr;
    AudioSource* soundPlayerExpand = nullptr;
    AudioSource* soundCongratulations = nullptr;
    AudioSource* soundNewRecord = nullptr;
    AudioSource* soundNewUnlock = nullptr;
    AudioSource* soundCoin = nullptr;
    AudioSource* musicEasy = nullptr;
    AudioSource* musicMedium = nullptr;
    AudioSource* musicHard = nullptr;
    AudioSource* musicInsane = nullptr;
    AudioSource* musicLudicrous = nullptr;
};

#ifdef ZORBLENT_DEV_BUILD
inline constexpr bool kDevelopmentBuild = true;
#else
inline constexpr bool kDevelopmentBuild = false;
#endif

}  // namespace zorblent
