// Zorblent's controller: the one object that owns the whole game state.
//
// The host creates a Game with the platform (time, input, random, audio, preferences, services)
// and the loaded scene, binds it to the scene's elements (BindScene), then calls Initialize once,
// OnFirstFrame once, Tick every frame, the button handlers between frames (CallHandler) and
// OnAppPause when the app loses or regains the foreground. Nothing else advances time.
//
// The state is a flat set of fields, grouped by subsystem; the fields, the scene references and the
// button handlers are each kept in one list (game/GameFields.h, game/SceneRefs.h,
// game/ButtonHandlers.h) that the declarations here and every table over them are made from.
// Member functions live in the folder of their subsystem: game/ (states and frame loop, round,
// input, slow motion and pause), track/, drawing/, progress/, services/, text/, ui/.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/ButtonHandlers.h"
#include "game/GameFields.h"
#include "game/GameTypes.h"
#include "game/GameView.h"
#include "game/SceneRefs.h"
#include "game/Scheduler.h"
#include "game/ui/MotionBehaviours.h"
#include "platform/Platform.h"

namespace zorblent {

struct LanguageEntry;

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

    // Binds every scene element and sound listed in game/SceneRefs.h. Returns the problems found,
    // each naming the reference (an element missing or lacking the text, image or button part the
    // game uses, a sound missing from the scene's sound list); empty when all is bound. The game
    // must not start with problems: its code relies on every listed element being there.
    std::vector<std::string> BindScene();
    // Every listed element is bound: what Initialize and everything after it rely on.
    bool SceneBound() const;

    // ---- Engine entry points
    void Initialize();
    void OnFirstFrame();
    void Tick();
    void OnAppPause(bool paused);

    // What the code around the game reads of it (game/GameView.h).
    GameView View() const;

    // A pointer went down or up on an element (its repeating buttons hold or let go).
    void OnButtonPressStart(const Element& element);
    void OnButtonPressEnd(const Element& element);

    // A button press: calls the handler of that name. False when no handler has the name.
    bool CallHandler(std::string_view handlerName);
    static bool IsHandlerName(std::string_view handlerName);

    // ---- Button handlers, declared from game/ButtonHandlers.h (grouped there by defining file)
#define ZORBLENT_DECLARE_HANDLER(name) void name();
    ZORBLENT_BUTTON_HANDLERS(ZORBLENT_DECLARE_HANDLER)
#undef ZORBLENT_DECLARE_HANDLER

    // ---- State machine
    void SetGameState(GameState newGameState);
    void SetActiveState(GameState gameState, bool activeState);
    GameState NextRoundStartState(bool fromStageSelect) const;

    void EnterSplashScreen();
    void EnterStageSelect();
    void EnterColorsShop();
    void EnterTutorial();
    void EnterPlaying();
    void EnterGameOver();
    void EnterTip();
    void EnterPreCoinReward();
    int RoundAccuracy() const;

    // ---- Frame loop pieces
    void TickSplashScreen();
    void TickWelcome();
    void TickStageSelect();
    void TickColorsShop();
    void TickCredits();
    void TickOptions();
    void TickCalibration();
    void TickKeys();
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
    // Saves m_coins; called at every change of the wallet, wherever it happens.
    void SaveCoins();

    // ---- Stage select
    void SetDifficulty(Difficulty newDifficulty);
    void RefreshStageSelectContents();
    // Centres the stage select's bottom row on the buttons it shows; elsewhere the row keeps its slots.
    void PlaceBottomRow();
    // The text of a time, cut to tenths. Valid until the next call (one reusable buffer).
    std::string_view GetTimeString(float seconds);
    void LoadMusic(bool load);
    // The host's viewer has left a replay: the stage select's music takes over again.
    void ReturnFromWatching();

    // ---- Watching a replay (a game the host's viewer plays a replay on)
    void BeginWatching();
    void RefreshWatchingControls();
    // Whose run is watched: a player's name as typed, or empty for the player's own best.
    void NameWatchedRun(std::string_view playerName);
    // The replay has played its last step: the time it reached, and watching it again or leaving.
    void ShowWatchingEnd();

    // ---- Options (progress/Options.cpp)
    void LoadOptions();
    // Puts the saved volumes on the sound and music sources, heard from the next mixed buffer.
    void ApplyVolumes();
    void RefreshOptionsContents();
    void EnterCalibration();
    // The keys screen's rows: each action's key by the host's name for it, or the prompt for the
    // row that waits for its key.
    void RefreshKeysContents();
    // Starts waiting for the key of `action`'s row; the next key that goes down is bound.
    void CaptureKey(BoundAction action);
    void LoadKeyBindings();

    // ---- Colours shop
    bool CanPlayerBuyAnyColor() const;
    int GetMinimumCoinsToNextColorPlayerCanBuy() const;
    void RefreshColorsShopContents();
    int GetFirstColorPlayerCanBuy() const;

    // ---- Game services
    void StartSignIn();
    void AuthenticateLocalPlayer();
    void HandleSignInResult(SignInAnswer answer);
    void RefreshSignInButton(Element* signedInElement, Element* signInButton);
    void RefreshStageSelectTopLeaderboardContents();
    void TickStageSelectTopLeaderboard();
    // Place 1 has a name and a time, and places 2 and 3 each a name or no time.
    bool IsTopLeaderboardComplete(int stage) const;
    void SubmitLeaderboardScoreAndUnlockAchievement(float time, bool bestTime, Difficulty difficulty);
    // A stage index, or kDifficultyCount for all five. A scheduler step: the delay is the wait's.
    void RequestLeaderboardScores(int specificDifficulty);
    void HandleLeaderboardScores(std::string_view leaderboardId, ScoresStatus status,
                                 std::span<const LeaderboardScore> scores);
    void HandleLeaderboardProfiles(int stage, std::span<const UserProfile> profiles);

    // ---- Screenshot sharing
    void ShareScreenshot(bool stageSelect);
    void FinishShareScreenshot(bool stageSelect, GameState screen, const std::string& path, bool written);
    std::string ShareMessage(bool stageSelect);

    // ---- Analytics
    void SendEvent(std::string_view name, std::span<const AnalyticsParam> params = {});
    void SendEvent(std::string_view name, const EventParams& params) {
        SendEvent(name, params.Span());
    }
    // "difficulty", "coins", "coinsTotal", "coinsTotalGameplay", "coinsTotalReward", "colorsOwned".
    EventParams& AddStageProgress(EventParams& params) const;
    // The summary set: "difficulty", "time", "bestTime", "attempts", then the four coin counts and "colorsOwned".
    EventParams& AddSummary(EventParams& params) const;
    // The share and free-gift set: "difficulty", "time", the four coin counts, "colorsOwned", "bestTime", "attempts".
    EventParams& AddShareSummary(EventParams& params) const;

    // ---- Text and language
    std::string_view GetText(std::string_view key) const;
    // The font a text of the body or heading role ("body", "heading") draws with in the language in
    // force, for the texts of screens the game does not own.
    std::string_view FontFor(std::string_view role) const;
    // What unlocks a stage's achievement, translated, for the services' achievements screen.
    std::string AchievementHint() const;
    void LoadLanguage();
    bool LoadLanguageFile(const LanguageEntry& entry);
    void ReportMissingAsianCharacters();
    void LoadLanguageDuringSplashScreen(int step);
    void OnChangeLanguage(PlatformLanguage language);
    void ApplyTextBestFit(Element* text);
    // Replaces every character of the element's text that `font` lacks by "?" (player names).
    void SanitizeTextForFont(Element* text, const Font* font);
    void SetText(Element* element, std::string_view text);

    // ---- UI animation helpers
    float GetAnimationValue(float animationTime) const;
    Vec3 GetLocalScaleAnimation(float animationTime) const;
    void UpdateBlinkingButton(Element* button, bool blink);

    // ---- UI motion behaviours
    void TickMotionBehaviours();

    // ---- Logging (development builds only)
    void Log(std::string_view line);

    // ================= Fields =================
    // Declared from game/GameFields.h (the types, initial values and constants are there), one group
    // per subsystem; the runner reads and the replay tests compare every one of them by name.
    Platform& m_platform;
    Scene& m_scene;
    Mesh* m_mesh = nullptr;  // the mesh of meshFilter once made; not state of its own

    // ---- Controller
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_CONTROLLER)
    // ---- Frame loop and music timing
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_FRAME_LOOP)
    // ---- Round
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_ROUND)
    // ---- Player input
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_PLAYER_INPUT)
    // ---- Slow motion and pause
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_SLOW_MOTION)
    // ---- Track
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_TRACK)
    // ---- Mesh builder
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_MESH_BUILDER)
    // ---- Colour schemes
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_COLOR_SCHEMES)
    // ---- Scene drawing
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_SCENE_DRAWING)
    // ---- Saved progress and language
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_PROGRESS_AND_LANGUAGE)
    // ---- Stage select
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_STAGE_SELECT)
    // ---- Watching a replay
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_WATCHING)
    // ---- Game services
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_GAME_SERVICES)
    // ---- Screenshot sharing
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_SCREENSHOT)
    // ---- Options
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_OPTIONS)
    // ---- UI motion behaviours
    ZORBLENT_DECLARE_FIELDS(ZORBLENT_FIELDS_MOTION_BEHAVIOURS)

    // ================= Scene references =================
    // Declared from game/SceneRefs.h; BindScene binds every one or names the ones it cannot, and
    // the host does not start the game then, so none is null while the game runs.
#define ZORBLENT_DECLARE_ELEMENT(name, part) Element* name = nullptr;
    // ---- Splash, frame rate, share title
    ZORBLENT_ELEMENTS_SPLASH(ZORBLENT_DECLARE_ELEMENT)
    // ---- Welcome
    ZORBLENT_ELEMENTS_WELCOME(ZORBLENT_DECLARE_ELEMENT)
    // ---- Language menu, shared back button
    ZORBLENT_ELEMENTS_LANGUAGE_MENU(ZORBLENT_DECLARE_ELEMENT)
    // ---- Stage select
    ZORBLENT_ELEMENTS_STAGE_SELECT(ZORBLENT_DECLARE_ELEMENT)
    // ---- Colours shop
    ZORBLENT_ELEMENTS_COLORS_SHOP(ZORBLENT_DECLARE_ELEMENT)
    // ---- Credits and reset
    ZORBLENT_ELEMENTS_CREDITS(ZORBLENT_DECLARE_ELEMENT)
    // ---- Options
    ZORBLENT_ELEMENTS_OPTIONS(ZORBLENT_DECLARE_ELEMENT)
    // ---- Tutorial
    ZORBLENT_ELEMENTS_TUTORIAL(ZORBLENT_DECLARE_ELEMENT)
    // ---- Round
    ZORBLENT_ELEMENTS_ROUND(ZORBLENT_DECLARE_ELEMENT)
    // ---- Game over
    ZORBLENT_ELEMENTS_GAME_OVER(ZORBLENT_DECLARE_ELEMENT)
    // ---- Tip, congratulations, review, free gift
    ZORBLENT_ELEMENTS_TIP_AND_REWARDS(ZORBLENT_DECLARE_ELEMENT)
#undef ZORBLENT_DECLARE_ELEMENT

    // ---- Sounds and music (null when the audio has no such source; every use checks)
#define ZORBLENT_DECLARE_SOUND(name) AudioSource* name = nullptr;
    ZORBLENT_SCENE_SOUNDS(ZORBLENT_DECLARE_SOUND)
#undef ZORBLENT_DECLARE_SOUND
};

#ifdef ZORBLENT_DEV_BUILD
inline constexpr bool kDevelopmentBuild = true;
#else
inline constexpr bool kDevelopmentBuild = false;
#endif

}  // namespace zorblent
