// One game as a player's host runs it, whatever the platform: the scene, the Game, its sound
// (the mixer, and the journal a recording and the round replays hear it through), every round's
// replay, the pointers and fingers routed to the scene's buttons, the keys, the app's pause, the
// services' own screen and the choice of client, and watching a replay in place of the game.
// A host brings what is its own (events, clock, surface and renderer, audio device, storage and
// the platform's share, open and capture) and calls, from its main thread:
//   ChooseServices (while building the Platform) -> LoadScene -> StartSound -> CreateGame -> Begin,
// then its events' calls as they come and Frame once a frame. Frame's order of steps is:
//   the services' replies and the answers -> a best round asked for -> a round ticket asked for
//   ahead -> (watching: the replay's
//   frame, drawn) or: button clicks -> the host's stand-in player -> frame input -> Game::Tick ->
//   the services' screen and the pointer -> render.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioRouter.h"
#include "engine/audio/Mixer.h"
#include "engine/input/FingerSlots.h"
#include "engine/input/HeldControls.h"
#include "engine/input/TouchTracker.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPointer.h"
#include "engine/replay/AudioJournal.h"
#include "engine/services/LocalServicesScreen.h"
#include "engine/storage/ByteStore.h"
#include "game/Game.h"
#include "game/GameView.h"
#include "platform/AnswerQueue.h"
#include "platform/Platform.h"
#include "replay/RoundCapture.h"
#include "session/KeptRounds.h"
#include "session/ReplayWatching.h"
#include "session/RoundSteps.h"
#include "session/ServicesChoice.h"

namespace zorblent {

// What the session asks of its host during a frame.
class SessionHost {
public:
    virtual ~SessionHost() = default;
    // The frame's clock, the surface's size in pixels and its safe area (the session adds the
    // keys and the touches).
    virtual void StampInput(FrameInput& input) = 0;
    // Just before the frame's input is taken: a stand-in player puts its touches down here.
    virtual void BeforeInput() {}
    // Around the game's step of a played frame, for the host's timing.
    virtual void GameStepBegins() {}
    virtual void GameStepEnded() {}
};

class GameSession final : private ReplayShelf {
public:
    static constexpr int kMouseFinger = 0;

    // `touchFingers` finger numbers follow the touch screen's fingers, from 1 (after the mouse's 0).
    // The platform is the host's, and may still be being built: the session reads it from LoadScene on.
    GameSession(SessionHost& host, Platform& platform, AudioRouter& audio, AnswerQueue& answers,
                LocalGameServices& local, KeptRounds& kept, std::string assetDir, int touchFingers);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The online client over `transport` (null: the local one stays), with its account in `onlineStore`.
    GameServices& ChooseServices(std::unique_ptr<HttpTransport> transport, ByteStore& onlineStore,
                                 const BuildSettings& settings, std::string playerName);
    ServicesChoice& services() { return m_services; }

    // Reads the scene from `text` (the file at `path`) and puts the services' screen over it. Any
    // thread, before StartSound.
    std::vector<std::string> LoadScene(const std::string& text, const std::string& path);
    // The mixer on the scene's sounds (made themes kept in `musicCache`), the journal, the round
    // capture; the mixer's problems.
    std::vector<std::string> StartSound(ByteStore& musicCache);
    // The game on the loaded scene; the scene's binding problems. A recording starts before it.
    std::vector<std::string> CreateGame();
    // Starts the game on its first frame, drawn by `renderer` from the next Frame on.
    void Begin(Renderer& renderer);
    // Drops a watched replay and the game, whose platform is partly the host's: a host calls it
    // first in its destructor, while that platform and the session's mixer are still there.
    void End();

    // Input from the host's events, in pixels from the bottom left of the surface.
    void PointerDown(int finger, Vec2 point);
    void PointerMove(int finger, Vec2 point);
    void PointerUp(int finger, Vec2 point);
    // A touch screen's finger, by the platform's id.
    void TouchDown(std::int64_t id, Vec2 point);
    void TouchMove(std::int64_t id, Vec2 point);
    void TouchUp(std::int64_t id, Vec2 point);
    // The mouse over the surface without a button held (`inside` false: it left the surface).
    void Hover(Vec2 point, bool inside);
    // The keyboard's keys and a gamepad's buttons, all through the one step of HeldControls: a
    // keyboard key by its USB HID usage, as the player's key bindings read it; a pad's button by
    // the pad's id. A pad that went away lets go of its buttons, and pauses a running round as
    // the window's losing focus does: the player lost the hands to play it with.
    // True when the keyboard's key stands for one of the game's keys.
    bool KeyboardKey(int keyCode, bool down, bool repeat);
    void PadButtonChanged(std::int64_t pad, PadButton button, bool down);
    void PadRemoved(std::int64_t pad);
    // One of the game's keys directly.
    void KeyChanged(Key key, bool down, bool repeat);
    // The window's full-screen key: the game switches its full-screen option, as its switch does.
    void FullScreenKey();
    // The app is paused while the window or page is put away: held input is let go, a watched
    // replay pauses, the game pauses its round.
    void SetAppPaused(bool paused);

    // One frame, in the order above; false for a frame in which a replay was watched instead.
    bool Frame(double nowSeconds);

    // Starts watching a round replay: from the next frame its round plays in place of the game,
    // which waits untouched (no saved progress, coins or attempts change), until the player leaves
    // it (its leave button or Escape); `onLeft` runs then, between frames. False with the reason,
    // nothing changed, for a replay that cannot be played.
    bool WatchReplay(std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* error);
    bool Watching() const { return m_watching.viewer() != nullptr; }
    // The replay being watched has played its last frame (its picture stays until it is left).
    bool WatchedToTheEnd() const { return m_watching.viewer() != nullptr && m_watching.viewer()->Ended(); }
    // The scene drawn and the pointer over it: the replay's while one is watched, else the game's.
    Scene& ShownScene() { return m_watching.viewer() ? m_watching.viewer()->scene() : m_scene; }
    UiPointer& ShownPointer() { return m_watching.viewer() ? m_watching.pointer() : m_pointer; }
    // While watching, keeps the round's own pause and hourglass out of a picture drawn again.
    void HideRoundControls(bool hide) {
        if (m_watching.viewer()) m_watching.viewer()->HideRoundControls(hide);
    }

    Scene& scene() { return m_scene; }
    Game& game() { return *m_game; }
    bool Started() const { return m_game != nullptr; }
    GameView View() const { return m_game->View(); }
    Mixer& mixer() { return *m_mixer; }
    AudioJournal& journal() { return *m_journal; }
    RoundCapture& rounds() { return *m_rounds; }
    RoundSteps& steps() { return *m_steps; }
    // The digest of the last round's end state (0 before one ended), as the round checker computes it.
    std::uint64_t LastRoundDigest() const { return m_lastRoundDigest; }

    // Each problem as a line of the log under `area`; and all of them as one text.
    static void LogProblems(std::string_view area, const std::vector<std::string>& problems);
    static std::string JoinProblems(const std::vector<std::string>& problems);

private:
    bool HasBestRound(int stage) override { return m_kept.HasBest(stage); }
    void WatchBestRound(int stage) override { m_bestRoundAsked = stage; }
    void WatchAskedBestRound();
    void AskTicketsAhead();
    void KeepRoundReplay(const std::vector<std::uint8_t>& replay);
    // The replay kept of the round that scored `score` on `stage` (the last round's, or the best's).
    std::string KeptReplay(int stage, std::int64_t score);
    void CallClickedHandlers();
    // The pause screen by the keys: back leaves (pressed twice), confirm resumes.
    void PressPauseKeys();
    void ControlChanged(ControlId id, std::optional<Key> key, bool down, bool repeat);
    void ReleasePressedButton(int finger);
    FrameInput TakeInput();

    SessionHost& m_host;
    Platform& m_platform;
    AudioRouter& m_audio;
    AnswerQueue& m_answers;
    KeptRounds& m_kept;
    std::string m_assetDir;
    ServicesChoice m_services;
    LocalServicesScreen m_servicesScreen;
    Scene m_scene;
    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<AudioJournal> m_journal;  // always between the game and the mixer
    std::unique_ptr<RoundCapture> m_rounds;
    std::optional<RoundSteps> m_steps;
    ReplayWatching m_watching;
    std::optional<int> m_bestRoundAsked;
    std::uint64_t m_lastRoundDigest = 0;
    std::unique_ptr<Game> m_game;
    Renderer* m_renderer = nullptr;

    UiPointer m_pointer;
    TouchTracker m_touches;
    FingerSlots m_fingers;
    // The button each pointer went down on (mouse first), for the buttons that repeat while held.
    std::array<const Element*, UiPointer::kMaxFingers> m_pressedButtons{};
    HeldControls m_controls;
    int m_keyCodeDown = 0;
    bool m_appPaused = false;
};

}  // namespace zorblent
