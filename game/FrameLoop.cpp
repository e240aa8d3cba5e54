// Tick: the game's one per-frame step. In order: the showings since the last frame, frame rate,
// the paused game, camera and scene, clocks, the current state's behaviour, the coin wallet, the
// whole play-field mesh with the round, the music lock, the upload, and last the end of a round
// whose miss was found this frame.
#include <cmath>
#include <cstdio>

#include "game/Game.h"
#include "game/PressGuards.h"
#include "game/drawing/Contrast.h"
#include "game/progress/PreferenceKeys.h"

namespace zorblent {

namespace {

// The two keys are joined by an or, so both going down in one frame still make a single press.
bool ConfirmKeyDown(const FrameInput& in) {
    return in.KeyDown(Key::Space) || in.KeyDown(Key::Return);
}
bool LeftKeyDown(const FrameInput& in) {
    return in.KeyDown(Key::A) || in.KeyDown(Key::LeftArrow);
}
bool RightKeyDown(const FrameInput& in) {
    return in.KeyDown(Key::D) || in.KeyDown(Key::RightArrow);
}

// A missing element counts as not shown, so callers can test and then use the element without a
// null check of their own.
bool Shown(const Element* e) {
    return e != nullptr && e->IsShown();
}

// Does nothing for a missing element or one without a text part; SetImageColor treats images the
// same way.
void SetTextColor(Element* e, Color c) {
    if (e != nullptr && e->text) e->text->color = c;
}

void SetImageColor(Element* e, Color c) {
    if (e != nullptr && e->image) e->image->color = c;
}

// The element's plate as it looks over a white track: the brightest it can be behind its text.
Color PlateOverWhite(const Element* plate) {
    // Without a plate the track itself is behind the text, so the white that stands for the
    // brightest track is the answer.
    if (plate == nullptr || !plate->image) return Color::White();
    return Over(plate->image->color, Color::White());
}

Vec3 Scaled(Vec3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}

}  // namespace

void Game::Tick() {
    Time& time = m_platform.time;
    const float delta = time.DeltaTime();
    // What was shown since the last frame (a press, an answer, the end of that frame) was shown
    // while the clock still read the last frame's time.
    m_motionBehaviours.NoticeShown(static_cast<float>(time.FrameClockPrecise() - static_cast<double>(delta)));
    // A frame of zero length would divide by zero, so it keeps the last readings. The average
    // moves 0.5% of the way to the current rate each frame: from 60 with a frame at 50 it goes to
    // 59.95.
    if (delta > 0.0f) {
        m_fps = 1.0f / delta;
        m_fpsAvg = m_fpsAvg + (1.0f / delta - m_fpsAvg) * 0.005f;
    }
    if constexpr (kDevelopmentBuild) TickFpsText();

    // A paused frame leaves before the timers, the state's behaviour and the round, so m_timer and
    // m_stateTimer stand still. RunDue is skipped too, while motion behaviours and end-of-frame
    // work go on.
    if (m_applicationPaused) {
        TickPaused();
        TickMotionBehaviours();
        m_scheduler.RunEndOfFrame(*this);
        return;
    }

    // The field's camera, mesh and colours only show the round; its rules never read them back, so
    // a round reaches the same end whether or not it is drawn.
    if (m_drawsField) UpdateCameraAndTumble();

    // The state timer runs on the unscaled frame time, so slow motion does not stretch screen
    // fades or press guards. Only the round's timer is scaled: at a rate of 0.5, a frame of 0.016
    // s adds 0.008 s to m_timer.
    m_stateTimer += delta;
    const float roundDelta = m_slowMotion ? delta * m_slowMotionRate : delta;
    m_timer += roundDelta;
    // Copied before the state's behaviour and the round run, so the value from the start of the
    // frame is still there if either changes the best time.
    m_bestTimeAtFrameStart = m_bestTime[static_cast<std::size_t>(m_difficulty)];

    const FrameInput& input = time.Input();
    // The state is read once. If a case changes it, the new state's own behaviour starts next
    // frame, but the shared steps below already see the new state.
    switch (m_gameState) {
        case GameState::SplashScreen:
            TickSplashScreen();
            break;
        case GameState::Welcome:
            TickWelcome();
            break;
        case GameState::StageSelect:
            TickStageSelect();
            break;
        case GameState::ColorsShop:
            TickColorsShop();
            break;
        case GameState::Credits:
            TickCredits();
            break;
        case GameState::Options:
            TickOptions();
            break;
        case GameState::Calibration:
            TickCalibration();
            break;
        case GameState::Keys:
            TickKeys();
            break;
        case GameState::Tutorial:
            TickTutorial(roundDelta);
            break;
        case GameState::Playing:
            TickPlaying(roundDelta);
            break;
        case GameState::PreGameOver:
            TickPreGameOver();
            break;
        case GameState::GameOver:
            TickGameOver();
            break;
        case GameState::Tip:
            // The key counts only once the state timer is past the guard, so a key hit as the
            // screen appears does not dismiss it unread.
            if (m_stateTimer > kReadPressGuardSeconds && ConfirmKeyDown(input)) OnTipStartPressed();
            break;
        case GameState::Congratulations:
            if (m_stateTimer > kReadPressGuardSeconds && ConfirmKeyDown(input)) OnContinuePressed();
            // Takes back the time added above, so with slow motion off the round's clock stands
            // still on this screen.
            m_timer -= delta;
            break;
        case GameState::ReviewPrompt:
            UpdateBlinkingButton(reviewSureButton, true);
            break;
        case GameState::PreCoinReward:
            TickPreCoinReward();
            break;
        case GameState::CoinReward:
            coinReward->localScale = GetLocalScaleAnimation(-1.0f);
            break;
        default:
            break;
    }

    // TickCoinWallet uses the wallet without checking it for null; this test is what allows that.
    if (Shown(coinWallet)) TickCoinWallet();
    PlaceBottomRow();

    // The mesh is open from here to EndUpdateMesh, and whatever draws into it must run in between.
    // TickRoundTrack runs whether or not the field is drawn, because the round's rules depend on
    // it.
    if (m_drawsField) BeginUpdateMesh();
    TickRoundTrack(roundDelta);
    TickInRoundCoinLabel();
    if (m_drawsField) {
        DrawPlayer();
        DrawFlash();
    }

    // Runs after the track has used m_timer, so a correction first reaches the track in the next
    // frame.
    if (m_gameState == GameState::Tutorial || m_gameState == GameState::Playing) TickMusicLock();
    if (m_drawsField) EndUpdateMesh();

    // Waits until the track, the drawing and the upload are done, so the frame with the miss is
    // finished as part of the round and not cut off halfway.
    if (m_roundMissedThisFrame) EndRound();

    m_scheduler.RunDue(*this, time.FrameClock());
    TickMotionBehaviours();
    m_scheduler.RunEndOfFrame(*this);
}

namespace {

// A repeating button repeats what a press of it does: the handler it names.
class HandlerSubmitter : public ButtonSubmitter {
public:
    explicit HandlerSubmitter(Game& game) : m_game(game) {}
    // An element without a button part, or whose button names no handler, is passed over silently.
    void Submit(const Element& button) override {
        if (button.button && !button.button->onClick.empty()) m_game.CallHandler(button.button->onClick);
    }

private:
    // Borrowed: the submitter is made on the stack for one call and must not outlive the game.
    Game& m_game;
};

}  // namespace

// Runs on both paths through Tick, paused or not. The submitter lives only for this call, so the
// behaviours may use it during Tick but must not keep a pointer to it.
void Game::TickMotionBehaviours() {
    const Time& time = m_platform.time;
    HandlerSubmitter submitter(*this);
    m_motionBehaviours.Tick({time.FrameClock(), time.DeltaTime(), time.Input().realTimeSinceStartup}, submitter);
}

// Stamps the press with the real time since startup, the same clock TickMotionBehaviours passes on
// each frame. Both must stay on one clock, or the time a button has been held could not be worked
// out from them.
void Game::OnButtonPressStart(const Element& element) {
    m_motionBehaviours.OnPressStart(element, m_platform.time.Input().realTimeSinceStartup);
}

void Game::OnButtonPressEnd(const Element& element) {
    m_motionBehaviours.OnPressEnd(element);
}

void Game::TickFpsText() {
    if (!Shown(fpsText)) return;
    char buffer[48];
    const int n = std::snprintf(buffer, sizeof buffer, "%.1f\nAVG %.1f", static_cast<double>(m_fps),
                                static_cast<double>(m_fpsAvg));
    SetText(fpsText, std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
    const float target = static_cast<float>(m_platform.time.TargetFrameRate());
    // Coloured by the current rate, not the average. With a target of 60, above 57 is green, above
    // 48 up to 57 is yellow, and 48 or less is red.
    const Color c = m_fps > 0.95f * target ? Color::Green() : (m_fps > 0.8f * target ? Color::Yellow() : Color::Red());
    SetTextColor(fpsText, c);
}

void Game::TickSplashScreen() {
    // Takes back what Tick just added, so the splash timer waits for the language and the fade
    // cannot begin before it is loaded.
    if (!m_languageLoaded) {
        m_stateTimer -= m_platform.time.DeltaTime();
        return;
    }
    // The black image is opaque for the first second, half clear at 1.25 s and gone at 1.5 s; the
    // clamp holds it clear until the state changes at 2 s.
    const float alpha = Clamp01(1.0f - 2.0f * (m_stateTimer - 1.0f));
    SetImageColor(splashScreenImage, {0.0f, 0.0f, 0.0f, alpha});
    if (m_stateTimer >= 2.0f) {
        SetGameState(GameState::Welcome);
        PlaySound(soundUIWelcome);
    }
}

void Game::TickWelcome() {
    const FrameInput& input = m_platform.time.Input();
    if (!welcomeTitleText->ActiveSelf()) welcomeTitleText->SetActive(true);
    RefreshSignInButton(welcomeAchievements, welcomeSignIn);
    if (ConfirmKeyDown(input)) OnWelcomeStartPromptPressed();
    if (input.KeyDown(Key::Escape)) m_platform.app.Quit();
    welcomeTitleText->localScale = Scaled(GetLocalScaleAnimation(-1.0f), 0.88f);
    // The colour follows the round's clock in beats, so it changes with the beat and not with the
    // frame.
    const Color c = BeatColor(SaturatingInt(m_timer / m_musicBeatTime));
    SetImageColor(welcomeDefeatedImage, c);
    // A saturated beat colour (a pure blue) is too dark on the title's dark plate, which lets the
    // track show through; the title takes it lightened just enough to read on the plate over the
    // brightest track there can be.
    const Color title = LiftToContrast(c, PlateOverWhite(welcomeTitleText), kLargeTitleContrast);
    SetTextColor(welcomeTitleTextText, title);
    SetImageColor(welcomeTitleTextImage, title);
    // The translated title has a plate of its own and must reach the contrast for body text, so it
    // is lifted afresh from the beat colour, not from the title's already lifted one.
    SetTextColor(welcomeTitleTextTranslatedText,
                 LiftToContrast(c, PlateOverWhite(welcomeTitleTextTranslated), kBodyContrast));
}

void Game::TickStageSelect() {
    const FrameInput& input = m_platform.time.Input();
    RefreshSignInButton(stageSelectLeaderboard, welcomeSignIn);
    TickStageSelectTopLeaderboard();

    // The start prompt comes before the locked one, and a press does nothing when neither is
    // shown. The else keeps one press to one action even if the first handler changes what is
    // shown.
    if (ConfirmKeyDown(input)) {
        if (Shown(stageSelectStartPrompt)) {
            OnStageSelectStartPromptPressed();
        } else if (Shown(stageSelectLocked)) {
            OnStageSelectLockedPressed();
        }
    }
    // Left and right are tested separately, so both in one frame run both handlers, left first.
    if (LeftKeyDown(input)) OnStageSelectLeftPressed();
    if (RightKeyDown(input)) OnStageSelectRightPressed();
    if (input.KeyDown(Key::Escape)) OnBackButton();

    UpdateBlinkingButton(stageSelectColorsButton, m_canPlayerBuyAnyColor);
    const Vec3 pop = GetLocalScaleAnimation(-1.0f);
    stageSelectDifficultyText->localScale = pop;
    // An arrow that is not animated is set back to full size each frame; otherwise it would keep
    // the scale of its last animated frame.
    stageSelectLeft->localScale = m_animateLeftArrow ? pop : Vec3{1.0f, 1.0f, 1.0f};
    stageSelectRight->localScale = m_animateRightArrow ? pop : Vec3{1.0f, 1.0f, 1.0f};
    stageSelectLockedText->localScale =
        GetLocalScaleAnimation(m_platform.time.FrameClock() - m_stageSelectLockedTextBounceTime);

    // Drawn before the difficulty is looked at, and used only by the two hardest-looking cases
    // below, which enlarge the pop already set above. With r at 0.5 the text grows by 1.1 in the
    // first case and by 1.05 in the second.
    const float r = m_platform.random.Value();
    if (m_difficulty == Difficulty::Ludicrous) {
        stageSelectDifficultyText->localScale = Scaled(stageSelectDifficultyText->localScale, 1.0f + 0.2f * r);
        SetTextColor(stageSelectDifficultyTextText, m_platform.random.ColorHSV(0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f));
    } else if (m_difficulty == Difficulty::Insane) {
        stageSelectDifficultyText->localScale = Scaled(stageSelectDifficultyText->localScale, 1.0f + 0.1f * r);
        SetTextColor(stageSelectDifficultyTextText, Color::White());
    } else {
        // White is set again each frame, so the random colour does not stay behind when the player
        // moves to another stage.
        SetTextColor(stageSelectDifficultyTextText, Color::White());
    }
    // Seeds the generator from the tick count again, so the numbers drawn for this text do not
    // shift what the rest of the frame draws. BeatColor ends the same way.
    m_platform.random.InitState(static_cast<int>(m_platform.time.TickCount()));
}

void Game::TickColorsShop() {
    const FrameInput& input = m_platform.time.Input();
    // One press acts on the first of buy, locked and toggle that is shown. Buying may change which
    // is shown, and the else keeps the same press from acting on the next one too.
    if (ConfirmKeyDown(input)) {
        if (Shown(colorsShopBuy)) {
            OnColorsShopBuyPressed();
        } else if (Shown(colorsShopLocked)) {
            OnColorsShopLockedPressed();
        } else if (Shown(colorsShopToggle)) {
            OnColorsShopTogglePressed();
        }
    }
    if (LeftKeyDown(input)) OnColorsShopLeftPressed();
    if (RightKeyDown(input)) OnColorsShopRightPressed();
    if (input.KeyDown(Key::Escape)) OnColorsShopBackPressed();
    const Vec3 pop = GetLocalScaleAnimation(-1.0f);
    colorsShopNumber->localScale = pop;
    colorsShopLeft->localScale = m_animateLeftArrow ? pop : Vec3{1.0f, 1.0f, 1.0f};
    colorsShopRight->localScale = m_animateRightArrow ? pop : Vec3{1.0f, 1.0f, 1.0f};
    if (Shown(colorsShopBuy)) UpdateBlinkingButton(colorsShopBuyButton, true);
}

void Game::TickCredits() {
    if constexpr (kDevelopmentBuild) TickDeveloperKeys();
    if (m_platform.time.Input().KeyDown(Key::Escape)) OnBackButton();
}

void Game::TickCalibration() {
    const FrameInput& input = m_platform.time.Input();
    if (input.KeyDown(Key::Escape)) OnBackButton();
    if (ConfirmKeyDown(input)) OnCalibrationTapPressed();
    // The pad beats with the music, gently with fewer flashes.
    const float heard = m_musicCurrent != nullptr ? m_musicCurrent->Time() : m_stateTimer;
    // The time since the last beat: with a beat of 0.5 s and the music at 1.3 s, two whole beats
    // have passed and 0.3 s is left.
    const float sinceBeat = heard - std::floor(heard / m_musicBeatTime) * m_musicBeatTime;
    // The pulse is largest on the beat and falls to nothing by half a beat later. With a beat of
    // 0.5 s, 0.1 s after it the factor is 0.6, which gives 0.072, or 0.018 with fewer flashes;
    // from 0.25 s on, the max holds it at zero.
    const float pulse = (m_fewerFlashes ? 0.03f : 0.12f) * std::max(0.0f, 1.0f - sinceBeat / (0.5f * m_musicBeatTime));
    calibrationTap->localScale = {1.0f + pulse, 1.0f + pulse, 1.0f};
}

void Game::TickTutorial(float roundDelta) {
    HandlePlayerInput(roundDelta);
    // The sign of the change in position tells which way the player moved. The two flags stay set,
    // so the moves may come in either order and many frames apart.
    const float d = m_playerSides - m_oldPlayerSides;
    if (d < 0.0f) m_tutorialTappedLeft = true;
    if (d > 0.0f) m_tutorialTappedRight = true;
    if (m_tutorialTappedLeft && m_tutorialTappedRight) {
        // Once both ways have been tried, the round starts only when the clock enters a new
        // measure, so play begins in time with the music. The earlier value must be found with
        // roundDelta, because that is what Tick added to m_timer.
        const int measureNow = SaturatingInt(m_timer / m_musicMeasureTime);
        const int measureBefore = SaturatingInt((m_timer - roundDelta) / m_musicMeasureTime);
        if (measureNow != measureBefore) {
            SendEvent("tutorialEnd");
            SetGameState(GameState::Playing);
        }
    }
}

void Game::TickGameOver() {
    const FrameInput& input = m_platform.time.Input();
    if (m_unlockedNewLevelLastRound) {
        // Counts beats on the state timer, since m_timer is held back below. With a beat of 0.5 s,
        // 3.2 s is beat 6.
        SetTextColor(gameOverTitleText, BeatColor(static_cast<int>(m_stateTimer / m_musicBeatTime)));
    } else {
        SetTextColor(gameOverTitleText, Color::White());
    }
    RefreshSignInButton(stageSelectLeaderboard, welcomeSignIn);
    gameOverNewRecord->localScale = GetLocalScaleAnimation(-1.0f);
    const Vec3 half = Scaled(GetLocalScaleAnimation(-1.0f), 0.5f);
    gameOverNextColor->localScale = half;
    gameOverNewColorAvailable->localScale = half;
    // While a screenshot is being processed, the gift prompt and the colours button are left as
    // they are, so nothing here switches them on or off in the meantime.
    if (!m_screenshotProcessing) {
        if (!m_watchedVideo) {
            gameOverFreeGiftPrompt->SetActive(true);
            UpdateBlinkingButton(gameOverFreeGiftPromptButton, true);
            gameOverColors->SetActive(false);
        } else {
            gameOverColors->SetActive(true);
            UpdateBlinkingButton(gameOverColorsButton, m_canPlayerBuyAnyColor);
        }
    }
    // Undoes Tick's step, so with slow motion off the round's clock stays where the round ended.
    m_timer -= m_platform.time.DeltaTime();
    if (ConfirmKeyDown(input)) {
        if (Shown(gameOverRetryPrompt)) {
            OnGameOverRetryPromptPressed();
        } else if (Shown(gameOverNextPrompt)) {
            OnGameOverNextPromptPressed();
        }
    }
    if (input.KeyDown(Key::Escape)) OnGameOverStageSelectPromptPressed();
}

void Game::TickPreCoinReward() {
    const float clock = m_platform.time.FrameClock();
    // Rocks ten degrees to either side, one full swing in about 1.26 s (two pi over 5).
    preCoinReward->localEulerDegrees = {0.0f, 0.0f, 10.0f * std::sin(5.0f * clock)};
    // A new random point ten units from the origin each frame makes it shake. The position is set,
    // not added to, so it cannot drift away.
    preCoinReward->localPosition = m_platform.random.OnUnitSphere() * 10.0f;
    preCoinReward->localScale = GetLocalScaleAnimation(-1.0f);
}

void Game::TickCoinWallet() {
    // The shown count chases the real one: positive means it must count down, negative up.
    const int k = m_coinsInterpolated - m_coins;
    const float age = m_platform.time.FrameClock() - m_coinBounceTime;
    // Once they agree the text is left alone, since the last counting step already wrote the final
    // number.
    if (k == 0) {
        coinWallet->localScale = Scaled(GetLocalScaleAnimation(age), 0.75f);
        return;
    }
    // Starts the sound again on each counting frame, except while it is within its first 0.05 s,
    // so a fast frame rate does not cut it off before it can be heard.
    if (soundCoin != nullptr && !(soundCoin->IsPlaying() && soundCoin->Time() <= 0.05f)) soundCoin->Play();
    if (k > 0) {
        // Big gaps close in big steps: 2345 takes two of 1000, three of 100 and 45 of 1, so 50
        // frames. Each step is used only when the gap is larger than the step, so the count lands
        // exactly on the target and cannot swing past it. The branch below mirrors this.
        m_coinsInterpolated -= k >= 1001 ? 1000 : (k >= 101 ? 100 : 1);
    } else {
        m_coinsInterpolated += k < -1000 ? 1000 : (k < -100 ? 100 : 1);
    }
    const float r = m_platform.random.Value();
    coinWallet->localScale = Scaled(GetLocalScaleAnimation(age), 0.75f * (1.0f + 0.2f * r));
    char buffer[16];
    // At least three digits are shown, so 7 reads 007. Sixteen characters hold the longest int
    // with its sign and terminator.
    const int n = std::snprintf(buffer, sizeof buffer, "%03d", m_coinsInterpolated);
    SetText(coinWalletText, std::string_view(buffer, n > 0 ? static_cast<std::size_t>(n) : 0));
}

void Game::TickMusicLock() {
    if (m_musicCurrent == nullptr) return;
    AudioClip* clip = m_musicCurrent->Clip();
    if (clip == nullptr) return;
    const float length = clip->Length();
    // Written as a negation so that a length that is not a number is turned away along with zero
    // and less, before it is divided by.
    if (!(length > 0.0f)) return;
    // Where the music should be, wrapped into the looping clip: with the timer at 130 s, a start
    // at 5 s and a clip of 60 s, 135 s becomes 15 s. Taking the floor also brings a negative time
    // into the clip.
    const float x = m_timer + m_musicCurrentStartSeekTime;
    const float expected = x - std::floor(x / length) * length;
    // The player's audio offset: the round follows the music as it is heard, that much later.
    const float heard = m_musicCurrent->Time() - static_cast<float>(m_audioOffsetMs) * 0.001f;
    // Positive when the music is ahead of the round, which then speeds up. An offset of 100 ms
    // lowers the heard time by 0.1 s, so the round settles that much later.
    const float error = (heard - expected) + m_latencyCompensation;
    // Closes the gap gradually: an error of 0.1 s in a frame of 0.02 s moves the timer by 0.002 s,
    // too little to show as a jump. Errors of a second or more are ignored, as when one side has
    // looped and the other has not: 0.1 s heard against 59.9 s expected.
    if (std::fabs(error) < 1.0f) m_timer += error * m_platform.time.DeltaTime();
}

void Game::TickDeveloperKeys() {
    const FrameInput& input = m_platform.time.Input();
    bool touchLeft = false, touchRight = false, touchBottom = false, touchTop = false;
    // Only a first touch that began this frame counts, so holding a finger down does not add up.
    // The edges are a tenth of the screen wide and are tested separately, so a touch in a corner
    // counts for two of them.
    if (input.touchCount > 0 && input.touches[0].phase == TouchPhase::Began) {
        const Vec2 p = input.touches[0].position;
        const float w = static_cast<float>(input.screenWidth), h = static_cast<float>(input.screenHeight);
        touchLeft = p.x < 0.1f * w;
        touchRight = p.x > 0.9f * w;
        touchBottom = p.y < 0.1f * h;
        touchTop = p.y > 0.9f * h;
    }
    if (input.KeyDown(Key::G) || touchLeft) {
        if (++m_godModeCount % 10 == 0) PlaySound(soundPlayerDead);
    }
    if (input.KeyDown(Key::U) || touchRight) {
        if (++m_unlockAllCount % 10 == 0) PlaySound(soundPlayerDead);
    }
    if (input.KeyDown(Key::F) || touchBottom) {
        // Each tenth press acts, and the count runs on, so ten more presses switch the text back.
        if (++m_fpsCount % 10 == 0) {
            PlaySound(soundPlayerDead);
            fpsText->SetActive(!fpsText->ActiveSelf());
        }
    }
    if (input.KeyDown(Key::C) || touchTop) {
        if (++m_unlimitedCoinsCount % 10 == 0) {
            PlaySound(soundPlayerDead);
            // The tenth press adds 10000 coins and the twentieth empties the wallet, and so on in
            // turn. The result is saved at once.
            m_coins = m_unlimitedCoinsCount % 20 != 0 ? SaturatingAdd(m_coins, 10000) : 0;
            SaveCoins();
        }
    }
}

// With fewer flashes the colour holds for two measures instead of changing on every beat, and the
// odd random colour of each measure's last beat is left out. Either way the random state is left as
// the frame's own, so the track and the judging are those of any other round.
Color Game::BeatColor(int beatNumber) {
    // Rounds down to a multiple of eight: 13 becomes 8. Adding 8 before the second remainder makes
    // this hold below zero as well, where -3 becomes -8.
    if (m_fewerFlashes) beatNumber -= ((beatNumber % 8) + 8) % 8;
    Random& random = m_platform.random;
    // Seeding with the beat number gives the same colour in each frame of that beat. The last of
    // every eight beats is not seeded and draws from the generator as it stands; with fewer
    // flashes the remainder is 0, so that case does not arise.
    if (((beatNumber % 8) + 8) % 8 != 7) random.InitState(beatNumber);
    const Color c = random.ColorHSV(0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    // Must come after the draw: it replaces the beat's seed with the frame's own, on which later
    // draws in this frame rely.
    random.InitState(static_cast<int>(m_platform.time.TickCount()));
    return c;
}

}  // namespace zorblent
