/*
 * Ties one running game to its host: events that arrive between frames are stored in the pointer,
 * touch and key trackers, and Frame gathers them into one FrameInput that goes through m_steps to
 * the game. Button handlers also go through m_steps, by name. Setup builds in layers, the scene
 * first, then the sound and round capture, then the game, and each layer uses the one before. A
 * finished round's replay comes back from the capture, is kept by stage, and is read again for
 * score reports or for watching. While a replay viewer exists, it takes the pointer events and the
 * frames in the game's place.
 */
#include "session/GameSession.h"

#include <algorithm>
#include <utility>

#include "engine/audio/synth/SynthRecipes.h"
#include "engine/scene/SceneLoader.h"
#include "platform/Log.h"
#include "replay/EndState.h"

namespace zorblent {

// Stores references and does no work on them, so everything passed by reference has to outlive the
// session.
GameSession::GameSession(SessionHost& host, Platform& platform, AudioRouter& audio, AnswerQueue& answers,
                         LocalGameServices& local, KeptRounds& kept, std::string assetDir, int touchFingers)
    : m_host(host),
      m_platform(platform),
      m_audio(audio),
      m_answers(answers),
      m_kept(kept),
      m_assetDir(std::move(assetDir)),
      m_services(local),
      m_fingers(touchFingers) {}

GameSession::~GameSession() {
    End();
}

// The destructor calls this again after a host's own call, so both steps run twice; resetting an
// already empty m_game does nothing.
void GameSession::End() {
    m_watching.Stop();  // before the mixer its music plays on
    m_game.reset();     // before the sources it holds
}

GameServices& GameSession::ChooseServices(std::unique_ptr<HttpTransport> transport, ByteStore& onlineStore,
                                          const BuildSettings& settings, std::string playerName) {
    OnlineOptions online;
    online.playerName = std::move(playerName);
    // These callbacks can be handed over before sound and game exist. KeptReplay answers with an
    // empty string while there is no game, but WatchReplay dereferences m_mixer and so needs
    // StartSound to have run.
    online.replays = [this](int stage, std::int64_t score) { return KeptReplay(stage, score); };
    online.watch = [this](std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* why) {
        return WatchReplay(replay, std::move(onLeft), why);
    };
    online.log = [](std::string_view line) { LogWarning("score server", line); };
    return m_services.Choose(std::move(transport), onlineStore, m_answers, settings, std::move(online));
}

std::vector<std::string> GameSession::LoadScene(const std::string& text, const std::string& path) {
    SceneLoadOptions loadOptions;
    loadOptions.isHandlerName = &Game::IsHandlerName;
    // The namespace is spelled out because the plain name would find this member function, which
    // hides the free one.
    std::vector<std::string> problems = zorblent::LoadScene(text, path, loadOptions, m_scene);
    // The services' own screen is drawn over everything the scene holds.
    m_servicesScreen.AddTo(m_scene);
    return problems;
}

std::vector<std::string> GameSession::StartSound(ByteStore& musicCache) {
    // A kept theme that cannot be used (or kept) is made again; the line says why.
    m_mixer = std::make_unique<Mixer>(m_scene.sounds, CachedSynthClipRecipes(musicCache, [](const std::string& line) {
                                          LogWarning("music cache", line);
                                      }));
    // From here on, what the router plays reaches the mixer by way of the journal, and the round
    // capture listens to that same journal. The mixer therefore has to exist first, and m_steps
    // comes last because it is built on the capture.
    m_journal = std::make_unique<AudioJournal>(*m_mixer);
    m_audio.SetTarget(m_journal.get());
    m_rounds = std::make_unique<RoundCapture>(*m_journal);
    m_rounds->onRoundReplay = [this](const std::vector<std::uint8_t>& replay) { KeepRoundReplay(replay); };
    m_rounds->takeTicket = [this](int stage) -> std::optional<HeldTicket> {
        OnlineGameServices* online = m_services.online();
        // Without an online client there is nobody to issue a ticket, so the capture gets none.
        return online != nullptr ? online->TakeTicket(stage) : std::nullopt;
    };
    m_steps.emplace(*m_rounds);
    return m_mixer->Problems();
}

std::vector<std::string> GameSession::CreateGame() {
    m_game = std::make_unique<Game>(m_platform, m_scene);
    // m_steps was made in StartSound, so calling CreateGame before it would dereference an empty
    // optional.
    m_steps->SetGame(m_game.get());
    return m_game->BindScene();
}

void GameSession::Begin(Renderer& renderer) {
    m_renderer = &renderer;
    // Both links are set before Initialize, so the replay shelf and the round seeds are already in
    // the platform when the game runs its first code.
    m_platform.replays = this;
    m_platform.roundSeeds = m_rounds.get();
    m_pointer.Attach(m_scene);
    m_servicesScreen.SetTranslate([this](std::string_view text) { return m_game->GetText(text); });
    m_servicesScreen.SetFonts([this](std::string_view role) { return m_game->FontFor(role); });
    m_servicesScreen.SetAchievementHint([this] { return m_game->AchievementHint(); });
    m_game->Initialize();
    m_game->OnFirstFrame();
}

void GameSession::PointerDown(int finger, Vec2 point) {
    // A watched replay takes the presses, for its controls; nothing reaches the game.
    if (m_watching.viewer())
        return m_watching.pointer().Press(finger, point, m_watching.viewer()->scene(), m_platform.canvas);
    // Each press is noted twice: m_touches feeds the touches of the next FrameInput, while
    // m_pointer works out the clicks that CallClickedHandlers collects.
    m_touches.Down(finger, point);
    m_pointer.Press(finger, point, m_scene, m_platform.canvas);
    // The pointer has already had the press, so the services' screen still gets its clicks, but no
    // game button under it starts to be held. The range check guards the index into
    // m_pressedButtons.
    if (m_servicesScreen.IsOpen() || finger < 0 || finger >= UiPointer::kMaxFingers) return;
    const Element* button = UiPointer::ButtonAt(point, m_scene, m_platform.canvas);
    m_pressedButtons[static_cast<std::size_t>(finger)] = button;
    if (button != nullptr) m_steps->Hold(*button, true);
}

void GameSession::ReleasePressedButton(int finger) {
    if (finger < 0 || finger >= UiPointer::kMaxFingers) return;
    // A reference to the slot, so that clearing it below empties the array entry. The button let
    // go is the one the press began on, even if the finger has since slid off it; a second release
    // finds null and does nothing.
    const Element*& button = m_pressedButtons[static_cast<std::size_t>(finger)];
    if (button == nullptr) return;
    m_steps->Hold(*button, false);
    button = nullptr;
}

void GameSession::PointerMove(int finger, Vec2 point) {
    if (m_watching.viewer()) return m_watching.pointer().Move(finger, point);
    m_touches.Move(finger, point);
    m_pointer.Move(finger, point);
}

void GameSession::PointerUp(int finger, Vec2 point) {
    if (m_watching.viewer())
        return m_watching.pointer().Release(finger, point, m_watching.viewer()->scene(), m_platform.canvas);
    m_touches.Up(finger, point);
    m_pointer.Release(finger, point, m_scene, m_platform.canvas);
    ReleasePressedButton(finger);
}

void GameSession::TouchDown(std::int64_t id, Vec2 point) {
    // A negative number means the touch has no slot, and it is dropped.
    if (const int finger = m_fingers.Down(id); finger >= 0) PointerDown(finger, point);
}

void GameSession::TouchMove(std::int64_t id, Vec2 point) {
    if (const int finger = m_fingers.Held(id); finger >= 0) PointerMove(finger, point);
}

void GameSession::TouchUp(std::int64_t id, Vec2 point) {
    if (const int finger = m_fingers.Up(id); finger >= 0) PointerUp(finger, point);
}

void GameSession::Hover(Vec2 point, bool inside) {
    ShownPointer().Hover(point, inside);
}

void GameSession::ControlChanged(ControlId id, std::optional<Key> key, bool down, bool repeat) {
    // A release goes by the control's id alone, so a key whose binding changed while it was down
    // still lets go. A press that stands for no game key is ignored.
    if (!down) return m_controls.Up(id);
    if (key) m_controls.Down(id, *key, repeat);
}

bool GameSession::KeyboardKey(int keyCode, bool down, bool repeat) {
    // Keeps the first key pressed since the last TakeInput, with 0 meaning none: if codes 4 and 5
    // go down within one frame, 4 is reported. It is stored before the bindings are looked up, so
    // unbound keys are reported too.
    if (down && !repeat && m_keyCodeDown == 0) m_keyCodeDown = keyCode;
    const KeyBindings bindings = m_game ? View().keys : KeyBindings{};
    const std::optional<Key> key = bindings.Resolve(keyCode);
    ControlChanged({ControlId::Device::Keyboard, 0, keyCode}, key, down, repeat);
    return key.has_value();
}

void GameSession::PadButtonChanged(std::int64_t pad, PadButton button, bool down) {
    ControlChanged({ControlId::Device::Pad, pad, static_cast<int>(button)}, PadButtonKey(button), down, false);
}

void GameSession::PadRemoved(std::int64_t pad) {
    m_controls.ReleasePad(pad);
    // The same handler also resumes a paused round (see PressPauseKeys), so without the
    // roundPaused check, unplugging a pad during a pause would start the round again.
    if (m_game && View().state == GameState::Playing && !View().roundPaused) m_steps->Press("OnPlayingPausedPressed");
}

void GameSession::KeyChanged(Key key, bool down, bool repeat) {
    ControlChanged({ControlId::Device::GameKey, 0, static_cast<int>(key)}, key, down, repeat);
}

void GameSession::FullScreenKey() {
    if (m_game) m_steps->Press("OnFullScreenKeyPressed");
}

// Between frames, as a click on the pause screen's buttons would be, so a round's replay holds
// the press as it holds a click: the round's rules read no key while it is paused.
void GameSession::PressPauseKeys() {
    if (m_servicesScreen.IsOpen() || !View().roundPaused) return;
    const std::uint32_t down = m_controls.Down();
    // A key's enum value is its bit number: a key of value 3 is tested by shifting the mask right
    // by 3 and keeping the lowest bit.
    const auto wentDown = [down](Key key) { return ((down >> static_cast<unsigned>(key)) & 1u) != 0; };
    // Escape is tested first, so it wins when it goes down in the same frame as Space or Return.
    if (wentDown(Key::Escape)) {
        m_steps->Press("OnPlayingLeavePressed");
    } else if (wentDown(Key::Space) || wentDown(Key::Return)) {
        m_steps->Press("OnPlayingPausedPressed");
    }
}

void GameSession::SetAppPaused(bool paused) {
    // A host may report the same state more than once; only a change gets through, and nothing
    // does before the game exists.
    if (!m_game || paused == m_appPaused) return;
    m_appPaused = paused;
    if (paused) {
        // Nothing held before the pause is still held after it: no press lands on what the
        // player sees when they come back.
        m_touches.CancelAll();
        m_pointer.CancelAll();
        for (int finger = 0; finger < UiPointer::kMaxFingers; ++finger) ReleasePressedButton(finger);
        m_fingers.Clear();
        m_controls.Clear();
        m_keyCodeDown = 0;
        // A watched replay stops where it is, as the game's round does.
        if (m_watching.viewer() && !m_watching.viewer()->game().View().watchingPaused)
            m_watching.viewer()->Press("OnWatchingPausePressed");
    }
    m_steps->AppPause(paused);
}

bool GameSession::WatchReplay(std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* error) {
    return m_watching.Start(m_assetDir, m_platform.fonts, *m_mixer, replay, std::move(onLeft), error);
}

void GameSession::WatchAskedBestRound() {
    if (!m_bestRoundAsked) return;
    // The request is cleared before the attempt, so a replay that fails to start is logged once
    // and not tried again on every frame.
    const int stage = *std::exchange(m_bestRoundAsked, std::nullopt);
    const std::vector<std::uint8_t> best = m_kept.Best(stage);
    std::string error = best.empty() ? "it cannot be read" : "";
    if (error.empty() && WatchReplay(best, nullptr, &error)) m_watching.viewer()->NameRun({});  // the player's own
    if (!error.empty())
        LogWarning("watching", "the best round of stage " + std::to_string(stage) + " cannot be watched: " + error);
}

// The last round of each stage, and its best.
void GameSession::KeepRoundReplay(const std::vector<std::uint8_t>& replay) {
    // The digest is taken from the live game as the capture hands over the round, before a later
    // round can change that state.
    m_lastRoundDigest = Digest(EndStateOf(*m_game));
    const GameView view = View();
    m_kept.Keep(view.StageIndex(), view.LastWasBest(), replay);
}

// Asked between frames after the round ended, once KeepRoundReplay has kept it; a best time
// reported again at sign-in is the best round's.
std::string GameSession::KeptReplay(int stage, std::int64_t score) {
    if (!m_game) return {};
    const GameView view = View();
    // The last round answers only if both stage and score match; a report for another stage, or
    // for an older score on this one, falls through to the kept best.
    if (view.StageIndex() == stage && view.LastScore() == score)
        return std::string(m_rounds->LastReplay().begin(), m_rounds->LastReplay().end());
    // A stage out of range is moved to the nearest valid one, so -1 reads stage 0.
    const std::vector<std::uint8_t> best = m_kept.Best(std::clamp(stage, 0, kDifficultyCount - 1));
    return std::string(best.begin(), best.end());
}

// A round ticket is asked for on the screens a round begins from, so that one is in hand when it
// does: the stage select's stage, and on the game-over screen the stage played and the next.
void GameSession::AskTicketsAhead() {
    OnlineGameServices* online = m_services.online();
    if (online == nullptr || !m_game) return;
    const GameView view = View();
    if (view.state != GameState::StageSelect && view.state != GameState::GameOver) return;
    // Frame comes here each time, so the same stage is asked for again on every frame spent on
    // these screens.
    online->AskTicketAhead(view.StageIndex());
    if (view.state == GameState::GameOver) online->AskTicketAhead(view.StageIndex() + 1);
}

void GameSession::CallClickedHandlers() {
    for (const Element* clicked : m_pointer.TakeClicks()) {
        // The services' own screen takes every press while it is open; its back button closes it.
        if (m_servicesScreen.IsOpen()) {
            if (clicked == m_servicesScreen.BackButton()) m_services.screenModel().CloseScreen();
            if (const int row = m_servicesScreen.WatchedRow(clicked); row >= 0)
                m_services.screenModel().WatchRow(static_cast<std::size_t>(row));
            // Skips the handler lookup below, so no game button acts on a click made while that
            // screen is open.
            continue;
        }
        const std::string& handler = clicked->button->onClick;
        if (!handler.empty()) m_steps->Press(handler);
    }
}

// Taking the input empties the stored key presses, so it may run only once per frame: a second
// call would find no new keys.
FrameInput GameSession::TakeInput() {
    FrameInput input;
    m_host.StampInput(input);
    input.keysHeld = m_controls.Held();
    input.keysDown = m_controls.TakeDown();
    input.keyCodeDown = std::exchange(m_keyCodeDown, 0);
    m_touches.Fill(input);
    return input;
}

bool GameSession::Frame(double nowSeconds) {
    m_services.Pump(nowSeconds);
    m_answers.Drain();
    WatchAskedBestRound();
    AskTicketsAhead();
    if (m_watching.viewer()) {
        // Input is taken while watching too, so key presses go to the replay and do not pile up
        // for the game's next frame.
        const FrameInput input = TakeInput();
        // When the replay draws nothing, the game's own scene is drawn instead, so the frame is
        // not left without a picture.
        if (!m_watching.Frame(input, *m_game, m_pointer, *m_renderer, m_platform.canvas, input.screenWidth,
                              input.screenHeight))
            m_renderer->Render(m_scene, m_platform.canvas, &m_pointer, input.screenWidth, input.screenHeight);
        return false;
    }
    // Clicks and pause keys run before the input is taken, so the step below already sees what
    // they changed.
    CallClickedHandlers();
    PressPauseKeys();
    m_host.BeforeInput();
    FrameInput input = TakeInput();
    if (m_servicesScreen.IsOpen()) {
        // The game sees nothing of what is meant for the screen over it; Escape closes that screen.
        if (input.KeyDown(Key::Escape)) m_services.screenModel().CloseScreen();
        // Cleared only after Escape has been read above; the other way round, the key could not
        // close the screen.
        input.keysHeld = input.keysDown = 0;
        input.keyCodeDown = 0;
        input.touchCount = 0;
    }
    m_host.GameStepBegins();
    // Records the input after the clearing above, so the recording holds exactly what Tick is
    // given.
    m_steps->RecordFrame(input);
    m_steps->Tick(input, m_platform.time);
    m_host.GameStepEnded();
    // Comes after the step, so whatever the step changed in the screen's model shows in this same
    // frame.
    m_servicesScreen.Update(m_services.screenModel());
    m_pointer.Update(input.unscaledDeltaTime, m_scene, m_platform.canvas);
    m_renderer->Render(m_scene, m_platform.canvas, &m_pointer, input.screenWidth, input.screenHeight);
    return true;
}

void GameSession::LogProblems(std::string_view area, const std::vector<std::string>& problems) {
    for (const std::string& p : problems) LogWarning(area, p);
}

// Every problem ends with a line break, the last one too; an empty list gives an empty text.
std::string GameSession::JoinProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

}  // namespace zorblent
