// The screens and phases of the game and the one way to move between them. SetGameState hides the
// old screen, restarts the state clock, shows the new screen and runs its entry actions; every
// handler and per-frame transition goes through it, also when the new state equals the old one.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/Game.h"
#include "game/PressGuards.h"
#include "game/progress/PreferenceKeys.h"
#include "platform/Log.h"

namespace zorblent {

namespace {

using Ref = Element* Game::*;

// Which elements each state shows. "follows" elements take the state's active flag, "hidden" ones
// are hidden on entering and leaving (entry actions or the frame step decide), "shown" ones stay
// shown on leaving too. Rules that depend on the game are in SetActiveState itself.
struct StateElements {
    // Rows are found by comparing this value, and the search does not stop at a match, so the
    // order of rows has no meaning. A state without a row falls through to the rules in
    // SetActiveState.
    GameState state;
    std::initializer_list<Ref> follows;
    // Entering a state hides these again, so an entry action starts with them off and needs to
    // turn on only what it wants.
    std::initializer_list<Ref> hidden;
    // The pass in Initialize with activeState false already turns these on.
    std::initializer_list<Ref> shown;
};

// Member pointers rather than Element pointers let one table serve every Game object. They are
// also read at the time of use, so the platform buttons that Initialize assigns to welcomeSignIn
// and its neighbours are picked up here.
const StateElements kStateElements[] = {
    {GameState::SplashScreen, {&Game::splashScreen}, {}, {}},
    {GameState::Welcome,
     {&Game::welcomeStartPrompt, &Game::welcomeCredits, &Game::welcomeOptions},
     {&Game::welcomeTitleText, &Game::welcomeAchievements, &Game::welcomeSignIn},
     {}},
    {GameState::Language, {&Game::languageMenu, &Game::backButton}, {}, {}},
    {GameState::StageSelect,
     {&Game::backButton, &Game::stageSelectLeft, &Game::stageSelectRight, &Game::stageSelectColors,
      &Game::stageSelectDifficulty, &Game::coinWallet},
     {&Game::stageSelectLeaderboard, &Game::welcomeSignIn, &Game::stageSelectStartPrompt, &Game::stageSelectLocked,
      &Game::stageSelectShareAndroid, &Game::stageSelectTopLeaderboard, &Game::stageSelectWatch},
     {&Game::stageSelectTitle}},
    {GameState::ColorsShop,
     {&Game::colorsShop, &Game::colorsShopLeft, &Game::colorsShopRight, &Game::colorsShopCost, &Game::colorsShopBack,
      &Game::coinWallet},
     {&Game::colorsShopBuy, &Game::colorsShopLocked, &Game::colorsShopToggle},
     {}},
    {GameState::Credits, {&Game::backButton, &Game::credits}, {}, {}},
    {GameState::Options, {&Game::backButton, &Game::options}, {&Game::optionsFullScreen, &Game::optionsKeys}, {}},
    {GameState::Calibration, {&Game::backButton, &Game::calibration}, {}, {}},
    {GameState::Keys, {&Game::backButton, &Game::keys}, {}, {}},
    {GameState::Tutorial, {&Game::tutorial, &Game::tutorialLeft, &Game::tutorialRight}, {}, {}},
    {GameState::Playing,
     {&Game::playingTimer},
     {&Game::playingNewRecord, &Game::playingNewUnlock, &Game::playingPaused, &Game::playingCoinReward,
      &Game::playingHoldTip},
     {}},
    {GameState::GameOver,
     {&Game::gameOver, &Game::gameOverShareAndroid, &Game::gameOverStageSelect, &Game::coinWallet},
     {&Game::stageSelectLeaderboard, &Game::welcomeSignIn, &Game::gameOverRetryPrompt, &Game::gameOverNextPrompt,
      &Game::gameOverColors, &Game::gameOverFreeGiftPrompt, &Game::gameOverNextColor, &Game::gameOverNewColorAvailable},
     {&Game::gameOverTitle}},
    {GameState::Tip, {&Game::tipPrompt, &Game::tipStartPrompt}, {&Game::tipPromptCoin, &Game::tipPromptSlowMotion}, {}},
    {GameState::Congratulations, {&Game::congratulationsText, &Game::continuePrompt}, {}, {}},
    {GameState::ReviewPrompt, {&Game::reviewPrompt, &Game::reviewSure, &Game::reviewLater, &Game::reviewNo}, {}, {}},
    {GameState::PreCoinReward, {&Game::preCoinReward}, {}, {}},
    {GameState::CoinReward, {&Game::coinReward, &Game::continuePrompt, &Game::coinWallet}, {}, {}},
    {GameState::ResetConfirm, {&Game::resetPrompt, &Game::resetConfirm, &Game::resetCancel}, {}, {}},
};

// A null element is skipped, so callers need not check for a scene that lacks it.
void SetShown(Element* e, bool shown) {
    if (e != nullptr) e->SetActive(shown);
}

// A player who has lasted a minute on the second stage is asked for a review; one who answered
// "later" is asked again after a minute on the third. At most once per run (the caller's rule).
constexpr float kReviewAfterBestSeconds = 60.0f;

// Both limits are strict: a best of exactly 60 does not count. A medium best of 75 with Undecided
// asks; after "later" the same 75 no longer does, and only a hard best above 60 asks again.
bool AsksForReview(const Game& g) {
    const float medium = g.m_bestTime[static_cast<std::size_t>(Difficulty::Medium)];
    const float hard = g.m_bestTime[static_cast<std::size_t>(Difficulty::Hard)];
    return (medium > kReviewAfterBestSeconds && g.m_reviewStatus == ReviewStatus::Undecided) ||
           (hard > kReviewAfterBestSeconds && g.m_reviewStatus == ReviewStatus::UndecidedLater);
}

// Decimal with at least three digits ("007", "1534") into a small buffer.
std::string_view ThreeDigits(int value, std::array<char, 16>& buffer) {
    // Holds the digits only. The sign is written separately below, so it comes before the padding.
    char digits[12];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value < 0 ? -value : value);
    const std::size_t n = static_cast<std::size_t>(end - digits);
    std::size_t pos = 0;
    if (value < 0) buffer[pos++] = '-';
    // For 7, n is 1 and two zeros go in front: "007". For -5 the sign comes first: "-005". For
    // 1534, n is 4 and the loop does not run.
    for (std::size_t pad = n; pad < 3; ++pad) buffer[pos++] = '0';
    std::copy(digits, end, buffer.data() + pos);
    // The view points into the caller's buffer, so it is valid only while that buffer lives and is
    // not reused. There is no terminating zero; the length comes from the view.
    return {buffer.data(), pos + n};
}

// Marks a change of state under way on this thread (each game runs on one thread; the score
// server's pool runs one game per thread at a time).
class StateChange {
public:
#if defined(ZORBLENT_ASSERTS)
    // A SetGameState call made inside another one trips this assertion. Without ZORBLENT_ASSERTS
    // the class is empty and checks nothing.
    StateChange() {
        ZORBLENT_ASSERT(!t_changing);
        t_changing = true;
    }
    // Clearing in the destructor covers every way out of SetGameState.
    ~StateChange() {
        t_changing = false;
    }
    // A copy's destructor would clear the flag while the first change was still running, so
    // copying is ruled out.
    StateChange(const StateChange&) = delete;
    StateChange& operator=(const StateChange&) = delete;

private:
    // The flag belongs to the thread, not to a Game, so games on different threads do not trip
    // each other's check.
    static inline thread_local bool t_changing = false;
#endif
};

}  // namespace

// Runs once the scene is bound and enters no state itself; OnFirstFrame does that. The order
// matters: the button variants are swapped before the pass that hides every screen, and the data
// is loaded before the wallet text and the difficulty that follow it.
void Game::Initialize() {
    ZORBLENT_ASSERT(SceneBound());
    SetShown(shareTitle, false);
    // Menus run at the slow rate. EnterTutorial and EnterPlaying raise it, and SetGameState lowers
    // it again when Playing is left.
    m_platform.time.SetTargetFrameRate(m_slowFrameRate);
    mainCameraComponent->background = Color::Black();
    SetShown(fpsText, false);

    // The scene has a plain and a platform variant of three service buttons; the game uses the latter.
    SetShown(welcomeSignIn, false);
    SetShown(welcomeAchievements, false);
    SetShown(stageSelectLeaderboard, false);
    // The plain buttons have to be hidden before this point, because once the pointers are
    // replaced these members no longer reach them.
    welcomeSignIn = welcomeSignInAndroid;
    welcomeAchievements = welcomeAchievementsAndroid;
    stageSelectLeaderboard = stageSelectLeaderboardAndroid;

    // Applies each state's leaving rules once, so that whatever was left visible in the scene is
    // put away before the first screen is entered.
    for (int s = static_cast<int>(GameState::SplashScreen); s < kGameStateCount; ++s)
        SetActiveState(static_cast<GameState>(s), false);

    CreateMeshBuffers();
    m_oldPlayerSides = m_desiredPlayerSides = m_playerSides = m_playerSidesDefault;

    for (int d = 0; d < kDifficultyCount; ++d) {
        for (int place = 0; place < 3; ++place) {
            m_leaderboardScoreUserID[static_cast<std::size_t>(d)][static_cast<std::size_t>(place)].clear();
            m_leaderboardScoreName[static_cast<std::size_t>(d)][static_cast<std::size_t>(place)].clear();
            m_leaderboardScoreTime[static_cast<std::size_t>(d)][static_cast<std::size_t>(place)] = 0.0f;
        }
    }
    for (Element* e :
         {stageSelectTopLeaderboardFirstName, stageSelectTopLeaderboardFirstTime, stageSelectTopLeaderboardSecondName,
          stageSelectTopLeaderboardSecondTime, stageSelectTopLeaderboardThirdName, stageSelectTopLeaderboardThirdTime})
        SetText(e, "");

    for (int d = 0; d < kDifficultyCount; ++d) {
        m_leaderboardIds[static_cast<std::size_t>(d)] = m_platform.settings.leaderboardIds[static_cast<std::size_t>(d)];
        m_achievementIds[static_cast<std::size_t>(d)] = m_platform.settings.achievementIds[static_cast<std::size_t>(d)];
    }
    m_motionBehaviours.Attach(m_scene);

    // Comes before the wallet text and SetDifficulty, so that both work on what was loaded.
    LoadData();
    std::array<char, 16> buffer;
    SetText(coinWalletText, ThreeDigits(m_coinsInterpolated, buffer));
    SetDifficulty(Difficulty::Easy);
    StartSignIn();
}

void Game::OnFirstFrame() {
    // The system language is asked for only when none is known yet. With localization off, English
    // then replaces either choice.
    if (m_language == PlatformLanguage::Unknown) m_language = m_platform.textResources.SystemLanguage();
    if (!m_localizationEnabled) m_language = PlatformLanguage::English;
    LoadLanguage();
    SetGameState(GameState::SplashScreen);
}

// Invalid is accepted and leads to Welcome; Max is not a state. Passing the current state replays
// it in full: GameOver to GameOver hides the screen, restarts the timer and runs EnterGameOver
// again.
void Game::SetGameState(GameState newGameState) {
    ZORBLENT_ASSERT(newGameState >= GameState::Invalid && newGameState < GameState::Max);
    // An entry action never changes the state itself: the change it interrupted would go on to
    // apply the rest of its screen's rules over the newer screen.
    [[maybe_unused]] StateChange change;
    // Kept because m_gameState is overwritten below, while the round seed check still needs to
    // know where the change came from.
    const GameState old = m_gameState;
    // The warning about flashing is said on the welcome screen until the player first leaves it.
    if (old == GameState::Welcome && newGameState != GameState::Welcome && !m_flashWarningSeen) {
        // Welcome to Welcome does not count as leaving, so the warning stays up across such a
        // change.
        m_flashWarningSeen = true;
        m_platform.preferences.SetInt(keys::kFlashWarningSeen, 1);
    }
    // The old screen must be hidden before the new one is shown, since screens share elements.
    // From StageSelect to ColorsShop the wallet is switched off here and on again below; in the
    // other order it would end up hidden.
    SetActiveState(old, false);
    if (old == GameState::Playing) m_platform.time.SetTargetFrameRate(m_slowFrameRate);
    if constexpr (kDevelopmentBuild) {
        std::string line = "Changing state: ";
        line += GameStateName(old);
        line += " to ";
        line += GameStateName(newGameState);
        Log(line);
    }
    // Replaced only after the log line, which therefore shows the state that was asked for.
    if (newGameState == GameState::Invalid) newGameState = GameState::Welcome;
    m_gameState = newGameState;
    // The press guards in the handlers measure from this reset, so a press carried over from the
    // last screen arrives too early to act on the new one.
    m_stateTimer = 0.0f;
    // Has to run before the entry actions: it hides the row's "hidden" elements, and the entry
    // actions then turn some of them on. Run afterwards, it would undo their work.
    SetActiveState(newGameState, true);
    // A round begins (a tutorial's round carries on from the tutorial): when the host holds a seed
    // for it, the round's random generator starts there rather than where the screen before left it.
    const auto inRound = [](GameState state) { return state == GameState::Playing || state == GameState::Tutorial; };
    // GameOver to Playing takes a seed; Tutorial to Playing does not, as the round has already
    // begun. This stands before the switch because the entry actions draw random numbers and build
    // the track.
    if (inRound(newGameState) && !inRound(old) && m_platform.roundSeeds != nullptr) {
        // With no seed returned, the generator simply carries on from its present position.
        if (const std::optional<int> seed = m_platform.roundSeeds->TakeRoundSeed(static_cast<int>(m_difficulty)))
            m_platform.random.InitState(*seed);
    }

    switch (newGameState) {
        case GameState::SplashScreen:
            EnterSplashScreen();
            break;
        case GameState::StageSelect:
            EnterStageSelect();
            break;
        case GameState::ColorsShop:
            EnterColorsShop();
            break;
        case GameState::Tutorial:
            EnterTutorial();
            break;
        case GameState::Playing:
            EnterPlaying();
            break;
        case GameState::GameOver:
            EnterGameOver();
            break;
        case GameState::Tip:
            EnterTip();
            break;
        case GameState::PreCoinReward:
            EnterPreCoinReward();
            break;
        case GameState::Options:
            RefreshOptionsContents();
            break;
        case GameState::Calibration:
            EnterCalibration();
            break;
        case GameState::Keys:
            m_keyCapture = -1;
            RefreshKeysContents();
            break;
        default:
            break;
    }
    // A failed save is said on the screen it was made for, until that screen is left; everything
    // stays in memory and the next save point tries again.
    SetShown(saveNotice, false);
    SetShown(servicesAwayNotice, false);  // the service screens show it again while the server is away
    if (newGameState == GameState::StageSelect || newGameState == GameState::ColorsShop ||
        newGameState == GameState::GameOver) {
        // Flushing after the entry action includes the values that action stored. A coin reward
        // passes through CoinReward to GameOver, where this call comes round again.
        if (!m_platform.preferences.Flush()) {
            SetText(saveNotice, GetText("YOUR PROGRESS COULD NOT BE SAVED"));
            SetShown(saveNotice, true);
        }
    }
}

// Applies the table row first and then the rules that depend on the game, so a rule below can
// override the row. SetGameState calls it with false for the old state and true for the new one.
void Game::SetActiveState(GameState gameState, bool activeState) {
    for (const StateElements& row : kStateElements) {
        if (row.state != gameState) continue;
        for (Ref ref : row.follows) SetShown(this->*ref, activeState);
        for (Ref ref : row.hidden) SetShown(this->*ref, false);
        for (Ref ref : row.shown) SetShown(this->*ref, true);
    }
    switch (gameState) {
        case GameState::Welcome: {
            // GetText giving back the key itself counts as having no translation. Testing
            // activeState first also keeps the hiding pass in Initialize from looking up text,
            // which happens before OnFirstFrame loads the language.
            const bool translated = activeState && m_language != PlatformLanguage::English &&
                                    GetText("ZORBLENT") != std::string_view("ZORBLENT");
            SetShown(welcomeTitleTextTranslated, translated);
            SetShown(welcomeDefeated, activeState && m_shownCongratulations != 0);
            SetShown(welcomeLocale, m_localizationEnabled);
            SetShown(flashWarning, activeState && !m_flashWarningSeen);
            if (activeState && !m_flashWarningSeen) RefreshOptionsContents();
            break;
        }
        case GameState::Credits:
            SetShown(creditsReset, activeState && kDevelopmentBuild);
            break;
        case GameState::Playing: {
            // The answer may differ between entering and leaving the round. That does no harm,
            // because every line below also requires activeState, so leaving hides all of them
            // either way.
            const bool tutorialRound = NeedsTutorial(m_difficulty);
            // A best time of 0 means there is nothing to compare with, and the line stays hidden.
            SetShown(playingBest, activeState && m_bestTime[static_cast<std::size_t>(m_difficulty)] > 0.0f);
            SetShown(playingSlowMotionButton, activeState && !tutorialRound);
            SetShown(coinWallet, activeState && !tutorialRound);
            SetShown(tutorialLeft, activeState && tutorialRound);
            SetShown(tutorialRight, activeState && tutorialRound);
            break;
        }
        default:
            break;
    }
}

// Only a start from the stage select can lead to the tutorial. With 5 tips, 3 attempts and a tip
// counter of 1 the answer is Tip; with a counter of 5, or no attempts yet, it is Playing.
GameState Game::NextRoundStartState(bool fromStageSelect) const {
    if (fromStageSelect && NeedsTutorial(m_difficulty)) return GameState::Tutorial;
    const int attempts = m_attempts[static_cast<std::size_t>(m_difficulty)];
    if (attempts > 0 && m_gameOverTipCounter < static_cast<int>(m_gameOverTips.size())) return GameState::Tip;
    return GameState::Playing;
}

// ---- Entry actions

void Game::EnterSplashScreen() {
    if (splashScreenImage->image) splashScreenImage->image->color = Color::Black();
    m_languageLoaded = false;
    // Waiting for the end of the frame lets the current state change finish before the load step
    // runs.
    m_scheduler.AtEndOfFrame(&Game::LoadLanguageDuringSplashScreen, 0);
}

void Game::EnterStageSelect() {
    m_animateLeftArrow = m_animateRightArrow = false;
    // Worked out before the refresh below, so that the screen is filled with the current answer.
    m_canPlayerBuyAnyColor = CanPlayerBuyAnyColor();
    if (m_musicCurrent != nullptr) m_musicCurrent->SetTime(0.0f);
    m_musicCurrentStartSeekTime = 0.0f;
    RefreshStageSelectContents();
}

void Game::EnterColorsShop() {
    m_animateLeftArrow = m_animateRightArrow = false;
    RefreshColorsShopContents();
    GenerateNewTrack(m_difficulty, true);
}

// The track and music started here are the ones EnterPlaying carries into the round that follows.
void Game::EnterTutorial() {
    m_platform.time.SetTargetFrameRate(m_fastFrameRate);
    m_tutorialTappedLeft = m_tutorialTappedRight = false;
    ResetPlayerPawnAndGenerateNewTrack();
    SendEvent("tutorialStart");
    if (m_musicCurrent != nullptr) m_musicCurrent->Play();
}

void Game::EnterPlaying() {
    const auto d = static_cast<std::size_t>(m_difficulty);
    m_platform.time.SetTargetFrameRate(m_fastFrameRate);
    // With an even spread from 0 to 1 this clears the flag in about one round in four. The draw
    // comes after the seeding and before the track is made, so removing or moving it would change
    // the track a given seed produces.
    if (m_platform.random.Value() > 0.75f) m_watchedVideo = false;
    m_unlockedNewLevelLastRound = false;
    m_slowMotion = false;
    m_playingNewRecordShownThisRound = false;
    if (NeedsTutorial(m_difficulty)) {
        // The round follows the tutorial: its track and the music carry on, only the clock restarts.
        m_musicCurrentStartSeekTime = m_timer;
        // The timer is copied before it is cleared. A tutorial left at 12.5 seconds keeps 12.5 as
        // the music's start offset while the round's clock begins at 0.
        m_timer = 0.0f;
    } else {
        ResetPlayerPawnAndGenerateNewTrack();
    }
    SetText(playingBestTimerText, GetTimeString(m_bestTime[d]));
    playingBestTimerProgress->localScale = {0.0f, 1.0f, 1.0f};
    SetText(playingTimerText, GetTimeString(m_timer));
    // Ludicrous is the last stage, so it has no following name at d + 1 to announce.
    if (m_difficulty != Difficulty::Ludicrous) {
        SetText(playingNewUnlockText, GetText(m_difficultyNames[d + 1]));
        ApplyTextBestFit(playingNewUnlockText);
    }
    // Counted at the start, so a round that is abandoned counts too. NextRoundStartState reads
    // this number to decide whether a tip may be shown.
    m_attempts[d] = SaturatingAdd(m_attempts[d], 1);
    m_platform.preferences.SetInt(IndexedKey(keys::kAttempts, static_cast<int>(d)), m_attempts[d]);
    // The coins a round pays are saved as they come, so their keys must be in the store before the
    // round (after a reset they are not): adding a key mid-round would allocate in a steady frame.
    PreferencesStore& store = m_platform.preferences;
    if (!store.HasKey(keys::kCoins)) store.SetInt(keys::kCoins, m_coins);
    if (!store.HasKey(keys::kCoinsTotal)) store.SetInt(keys::kCoinsTotal, m_coinsTotal);
    if (!store.HasKey(keys::kCoinsTotalGameplay)) store.SetInt(keys::kCoinsTotalGameplay, m_coinsTotalGameplay);
    EventParams params;
    SendEvent("stageStart", AddStageProgress(params));
    // After a tutorial the music is already running and must not be started again.
    if (m_musicCurrent != nullptr && !m_musicCurrent->IsPlaying()) m_musicCurrent->Play();
}

// Turns the average deviation per polygon into a percentage of the tolerance. A delta of 25 over
// 100 polygons averages 0.25; with a tolerance of 0.5 that gives 50. An average above the
// tolerance goes negative and is clamped to 0, and a round with no polygons scores 100.
int Game::RoundAccuracy() const {
    if (m_totalPlayerPolygonCount <= 0) return 100;
    const float a = m_totalPlayerPolygonDelta / static_cast<float>(m_totalPlayerPolygonCount);
    const float accuracy = (1.0f - a / m_playerPolygonDeltaTolerance) * 100.0f;
    return std::clamp(static_cast<int>(accuracy), 0, 100);
}

void Game::EnterGameOver() {
    const auto d = static_cast<std::size_t>(m_difficulty);
    m_canPlayerBuyAnyColor = CanPlayerBuyAnyColor();
    SetText(gameOverLastValue, GetTimeString(m_lastTime));
    const int accuracy = RoundAccuracy();
    char buffer[16];
    // One byte is held back from to_chars so that the percent sign always fits.
    auto end = std::to_chars(buffer, buffer + sizeof buffer - 1, accuracy).ptr;
    *end++ = '%';
    SetText(gameOverAccuracyValue, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    SetText(gameOverBestValue, GetTimeString(m_bestTime[d]));
    end = std::to_chars(buffer, buffer + sizeof buffer, m_attempts[d]).ptr;
    SetText(gameOverAttemptsValue, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    SetText(gameOverText, GetText(m_difficultyNames[d]));
    ApplyTextBestFit(gameOverText);
    SetText(gameOverTitleText, GetText(m_unlockedNewLevelLastRound ? "STAGE COMPLETE" : "STAGE PROGRESS"));
    // An exact comparison: it holds when the best time is the very value just played, which
    // includes equalling an older best.
    const bool record = m_bestTime[d] == m_lastTime;
    SetShown(record ? gameOverNewRecord : gameOverBest, true);
    SetShown(record ? gameOverBest : gameOverNewRecord, false);
    SetShown(m_unlockedNewLevelLastRound ? gameOverNextPrompt : gameOverRetryPrompt, true);

    // Zero or less means there is no amount to announce, and the hint stays hidden.
    const int missing = GetMinimumCoinsToNextColorPlayerCanBuy();
    if (!gameOverNextColor->ActiveSelf() && missing > 0) {
        // The trailing space is part of the lookup key and separates the number: 35 missing coins
        // read "NEXT COLOR IN 35" in English.
        std::string text(GetText("NEXT COLOR IN "));
        text += std::to_string(missing);
        SetText(gameOverNextColorText, text);
        ApplyTextBestFit(gameOverNextColorText);
        SetShown(gameOverNextColor, true);
    }
    if (!gameOverNewColorAvailable->ActiveSelf() && m_canPlayerBuyAnyColor) SetShown(gameOverNewColorAvailable, true);

    EventParams params;
    AddStageProgress(params).Add("time", m_lastTime).Add("accuracy", accuracy).Add("fpsAvg", m_fpsAvg);
    SendEvent("stageEnd", params);
}

void Game::EnterTip() {
    const int c = m_gameOverTipCounter;
    SetShown(tipPromptCoin, c == 0);
    // The Tip row does not list the wallet, so leaving this screen does not hide it. Playing,
    // which follows, sets it either way.
    SetShown(coinWallet, c == 0);
    SetShown(tipPromptSlowMotion, c == 1);
    const int count = static_cast<int>(m_gameOverTips.size());
    // The remainder keeps the sign of c in C++, so count is added to stay in range: with 5 tips,
    // -1 becomes index 4 and 2 stays 2.
    SetText(tipPromptText, GetText(m_gameOverTips[static_cast<std::size_t>(((c % count) + count) % count)]));
    ApplyTextBestFit(tipPromptText);
    // Stored without wrapping. Once it reaches the number of tips, NextRoundStartState stops
    // choosing Tip, so the tips are not repeated.
    m_gameOverTipCounter = c + 1;
    m_platform.preferences.SetInt(keys::kTipCounter, c + 1);
}

void Game::EnterPreCoinReward() {
    m_watchedVideo = true;
    // Doubling makes the reward an even number: a draw of 35 pays 70.
    const int amount = m_platform.random.Range(20, 80) * 2;
    // The same amount goes to the balance, the overall total and the reward total. All three stop
    // at the limit instead of overflowing.
    m_coins = SaturatingAdd(m_coins, amount);
    m_coinsTotal = SaturatingAdd(m_coinsTotal, amount);
    m_coinsTotalReward = SaturatingAdd(m_coinsTotalReward, amount);
    SaveCoins();
    m_platform.preferences.SetInt(keys::kCoinsTotal, m_coinsTotal);
    m_platform.preferences.SetInt(keys::kCoinsTotalReward, m_coinsTotalReward);
    // The plus sign takes the first place and the digits start at the second, so 70 becomes "+70".
    char buffer[16] = {'+'};
    auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, amount).ptr;
    SetText(coinRewardText, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

// ---- Button handlers of the controller

void Game::OnWelcomeStartPromptPressed() {
    // The state check drops a press meant for a screen that has gone, and the timer check drops
    // one that comes too soon after this screen appeared.
    if (m_gameState != GameState::Welcome || m_stateTimer < kPressGuardSeconds) return;
    SetGameState(GameState::StageSelect);
    PlaySound(soundUICycle);
}

void Game::OnWelcomeCreditsPressed() {
    if (m_gameState != GameState::Welcome) return;
    SetGameState(GameState::Credits);
    PlaySound(soundUIAccept);
}

void Game::OnWelcomeLocalePressed() {
    if (m_gameState != GameState::Welcome) return;
    SetGameState(GameState::Language);
    PlaySound(soundUIAccept);
}

void Game::OnGameOverRetryPromptPressed() {
    if (m_gameState != GameState::GameOver || m_stateTimer < kPressGuardSeconds) return;
    // Passing false means a retry can lead to a tip or straight to the round, but not to the
    // tutorial.
    SetGameState(NextRoundStartState(false));
    PlaySound(soundUIAccept);
}

void Game::OnGameOverNextPromptPressed() {
    if (m_gameState != GameState::GameOver || m_stateTimer < kPressGuardSeconds) return;
    // Raised before the state change so that EnterStageSelect fills the screen for the new stage.
    // On Ludicrous the difficulty stays as it is.
    if (m_difficulty < Difficulty::Ludicrous)
        SetDifficulty(static_cast<Difficulty>(static_cast<int>(m_difficulty) + 1));
    SetGameState(GameState::StageSelect);
    PlaySound(soundUIAccept);
}

void Game::OnGameOverStageSelectPromptPressed() {
    if (m_gameState != GameState::GameOver) return;
    GenerateNewTrack(m_difficulty, true);
    // The flag is set as soon as the prompt is chosen, whatever the answer, so later returns go
    // directly to the stage select.
    if (!m_reviewNaggedThisSession && AsksForReview(*this)) {
        m_reviewNaggedThisSession = true;
        SetGameState(GameState::ReviewPrompt);
        PlaySound(soundUIAccept);
    } else {
        SetGameState(GameState::StageSelect);
        PlaySound(soundUICycle);
    }
}

void Game::OnTipStartPressed() {
    if (m_gameState != GameState::Tip || m_stateTimer < kReadPressGuardSeconds) return;
    // Goes directly to Playing. Asking NextRoundStartState here could return Tip again, because
    // EnterTip has already moved the counter to the next one.
    SetGameState(GameState::Playing);
    PlaySound(soundUIAccept);
}

void Game::OnPreCoinRewardPressed() {
    if (m_gameState != GameState::PreCoinReward) return;
    SetGameState(GameState::CoinReward);
    m_flashTimer = m_platform.time.FrameClock();
}

void Game::OnContinuePressed() {
    if (m_gameState == GameState::CoinReward) {
        // Re-entering GameOver works out the color hints again, now with the reward in the
        // balance.
        SetGameState(GameState::GameOver);
    } else if (m_gameState == GameState::Congratulations) {
        SetGameState(GameState::Credits);
    } else {
        // Leaves before the sound, so a press in another state is silent.
        return;
    }
    PlaySound(soundUIAccept);
}

void Game::OnBackButton() {
    const bool optionsPage = m_gameState == GameState::Calibration || m_gameState == GameState::Keys;
    // Too early a press on these two pages also fails the check below, which does not list them,
    // so it does nothing rather than jumping to Welcome.
    if (optionsPage && m_stateTimer > kBackPressGuardSeconds) {
        SetGameState(GameState::Options);
        PlaySound(soundUIAccept);
        return;
    }
    const bool backable = m_gameState == GameState::Language || m_gameState == GameState::StageSelect ||
                          m_gameState == GameState::Credits || m_gameState == GameState::Options;
    // The limit is strict: a press at exactly the guard time is still ignored.
    if (!backable || m_stateTimer <= kBackPressGuardSeconds) return;
    SetGameState(GameState::Welcome);
    PlaySound(soundUIWelcome);
}

}  // namespace zorblent
