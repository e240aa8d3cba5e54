// The desktop host: owns the window, the game's world (clock, random generator, preferences, audio,
// services, fonts), the scene, the Game and the renderer, and runs the main loop:
//   events -> button clicks (handlers, between frames) -> frame input -> Time::BeginFrame ->
//   Game::Tick -> render -> swap -> pace.
// Losing focus or being minimised pauses the app; closing the window flushes the preferences.
// The answers of the services (the game-services client, the frame captured for a share) wait
// in one queue that is drained at the start of a frame, before the presses and Tick. The
// game-services client is the online one when the settings (or --score-server) name a score
// server, else the local one. While the client's own screen is open over the game, presses, keys
// and touches go to it alone.
#pragma once

#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/AudioRouter.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/PlaybackClock.h"
#include "engine/input/FingerSlots.h"
#include "engine/input/TouchTracker.h"
#include "engine/prefs/FilePreferences.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPointer.h"
#include "engine/replay/AudioJournal.h"
#include "engine/replay/RecordedGameServices.h"
#include "engine/replay/Recorder.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/LocalServicesScreen.h"
#include "engine/services/online/OnlineGameServices.h"
#include "engine/storage/FolderByteStore.h"
#include "engine/storage/ReplacedFile.h"
#include "engine/text/FolderTextResources.h"
#include "engine/text/FontLibrary.h"
#include "game/Game.h"
#include "hosts/desktop/DesktopShareSheet.h"
#include "hosts/desktop/ExternalOpener.h"
#include "hosts/desktop/FramePacer.h"
#include "hosts/desktop/SdlApp.h"
#include "hosts/desktop/SdlWindow.h"
#include "platform/FrameClockGrid.h"
#include "replay/RoundCapture.h"
#include "watching/ReplayViewer.h"
#include "watching/ReplayWatching.h"

namespace zorblent {

struct DesktopOptions {
    WindowOptions window;
    std::string assetDir = ZORBLENT_SOURCE_ASSET_DIR;
    std::string fontDir = ZORBLENT_FONT_DIR;
    std::string sceneFile = "scene.json";
    std::string recordPath;   // when set, the run is recorded there for zorblent-sim to replay
    std::string fieldsPath;   // when set, every field of the game is written there as JSON at the end
    int seed = 0;             // 0: from the clock
    std::string scoreServer;  // when set, the score server used instead of the settings' one
    // Off: web pages and pictures are named on the standard error stream instead of opened (tests).
    bool openExternally = true;
};

class DesktopHost;

// Hooks for the host's modes (recording, scripted driving, benchmarking); all optional.
class HostHooks {
public:
    virtual ~HostHooks() = default;
    virtual void BeforeFrame(DesktopHost&) {}
    virtual void AfterTick(DesktopHost&, const FrameInput&) {}
    virtual void AfterRender(DesktopHost&) {}  // before the swap: the frame can still be read back
    virtual void AfterFrame(DesktopHost&) {}   // after the swap
    virtual void OnHandler(std::string_view) {}
    virtual void OnAppPause(bool) {}
};

class DesktopHost final : private ReplayShelf {
public:
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost();

    // Starts what needs no window on a thread of its own (the saved progress, the fonts, the scene
    // and its check, the sprites), so that it overlaps SDL's and the GL driver's start. Nothing
    // else of the host may be used until Start.
    void BeginLoading();
    // Opens the window, finishes the loading (beginning it if BeginLoading was not called) and
    // starts the game. False with every problem found.
    bool Start(std::string* error);
    // Runs until the window closes or the game quits; then flushes the preferences.
    void Run(HostHooks* hooks = nullptr);
    void RequestQuit() { m_quit = true; }
    // Off: frames follow each other without waiting for the frame-rate target (benchmarks).
    void SetPacing(bool on) { m_pacing = on; }
    // Set when the game had to stop right after its first frame because the renderer could not
    // finish starting (its shaders did not compile): the problem, as Start would have given it.
    const std::string& LateStartError() const { return m_lateStartError; }

    Game& game() { return *m_game; }
    Scene& scene() { return m_scene; }
    SdlWindow& window() { return m_window; }
    Renderer& renderer() { return *m_renderer; }
    const CanvasMetrics& canvas() const { return m_platform.canvas; }
    const FontLibrary& fonts() const { return m_fonts; }
    FilePreferences& preferences() { return m_preferences; }
    LocalGameServices& localServices() { return m_localServices; }
    OnlineGameServices* onlineServices() { return m_online.get(); }
    int seed() const { return m_seed; }
    Mixer& mixer() { return *m_mixer; }
    // CPU seconds of the last frame's game step and rendering (drawing and the swap), main thread.
    double LastTickSeconds() const { return m_tickSeconds; }
    double LastRenderSeconds() const { return m_renderSeconds; }
    long FrameCount() const { return m_frames; }
    // Draws the frame just drawn once more, before it is shown (checks compare ways of drawing it).
    void RenderAgain();

    // Starts watching a round replay (the bytes of a replays/*.zrp file, or of one downloaded from
    // the score server): from the next frame its round plays in place of the game, which waits
    // untouched (no saved progress, coins or attempts change), until the player leaves it (its
    // leave button or Escape); `onLeft` is called then, between frames, with the game back on its
    // screen. False with the reason, and nothing changed, for a replay that cannot be played.
    bool WatchReplay(std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* error);
    bool Watching() const { return m_watching.viewer() != nullptr; }
    // The replay being watched has played its last frame (its picture stays until it is left).
    bool WatchedToTheEnd() const { return m_watching.viewer() != nullptr && m_watching.viewer()->Ended(); }
    // The scene drawn: the replay's while one is watched, else the game's.
    Scene& ShownScene() { return m_watching.viewer() ? m_watching.viewer()->scene() : m_scene; }

private:
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void HandleKey(const SDL_KeyboardEvent& event, bool down);
    void PointerDown(int finger, Vec2 point);
    void PointerMove(int finger, Vec2 point);
    void PointerUp(int finger, Vec2 point);
    void ReleasePressedButton(int finger);
    void UpdateAppPause();
    void CallClickedHandlers();
    FrameInput BuildInput();
    void Frame();
    void FinishFrame(double tickSeconds, double renderSeconds);
    bool StartRecording(std::string* error);
    void KeepRoundReplay(const std::vector<std::uint8_t>& replay);
    // The game's offer to watch a stage's best round (ReplayShelf); the watching starts at the next frame.
    bool HasBestRound(int stage) override;
    void WatchBestRound(int stage) override;
    void WatchFrame(const FrameInput& input);
    UiPointer& HoverPointer() { return m_watching.viewer() ? m_watching.pointer() : m_pointer; }
    void WriteFields();
    // What the loading thread found: problems with the saved progress (reported, not fatal), with
    // the fonts, the scene and the sprites, and what the renderer cannot draw of a scene that loaded.
    struct Loaded {
        std::vector<std::string> progressProblems;
        std::vector<std::string> servicesProblems;
        std::vector<std::string> problems;
        std::vector<std::string> sceneProblems;
        bool spritesDrawn = false;
    };
    Loaded Load();
    // The audio device opens on a thread of its own once the first frame is shown; until then the
    // mixer has no clock and renders nothing, so every voice stays where it was started.
    void BeginOpeningAudio();
    // Once the first frame is shown: what it did without (the renderer's shaders, the audio).
    void FinishStart();
    void TakeOpenedAudio();
    void CallHandler(std::string_view handler);
    // Answers waiting for the main thread; then the frame captures asked for, once it is drawn.
    void DeliverAnswers();
    void AnswerCaptures();
    bool ServicesScreenOpen() const { return m_servicesScreen.IsOpen(); }
    // The online client when a score server is named and reachable by this build, else the local one.
    GameServices& ChooseGameServices();
    ServicesScreenModel& ScreenModel();
    // The replay kept of the round that scored `score` on `stage` (the last round's, or the best's).
    std::string KeptReplay(int stage, std::int64_t score);

    DesktopOptions m_options;
    int m_seed = 0;
    SdlWindow m_window;
    FramePacer m_pacer;

    Time m_time;
    Random m_random;
    FilePreferences m_preferences;
    AudioRouter m_audio;
    ExternalOpener m_opener;
    SdlApp m_app;
    AnswerQueue m_answers;
    BuildSettings m_settings;
    std::vector<std::string> m_settingsProblems;
    JsonLinesAnalytics m_analytics;
    LocalGameServices m_localServices;
    FolderByteStore m_onlineStore;  // the device's account on the score server and the waiting reports
    std::unique_ptr<HttpTransport> m_transport;
    std::unique_ptr<OnlineGameServices> m_online;
    // What the game is given: the chosen client, its answers recorded while the run is.
    RecordedGameServices m_gameServices;
    DesktopShareSheet m_shareSheet;
    FolderTextResources m_textResources;
    Platform m_platform;
    LocalServicesScreen m_servicesScreen;
    FontLibrary m_fonts;

    Scene m_scene;
    FolderByteStore m_musicCache;  // made themes, kept in the data folder; outlives the mixer
    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<PlaybackClock> m_audioDevice;
    std::unique_ptr<ReplacedFile> m_recordFile;
    std::unique_ptr<AudioJournal> m_journal;  // always between the game and the mixer
    std::unique_ptr<Recorder> m_recorder;
    // Every round's replay, kept in the data folder: the last round of each stage and its best.
    std::unique_ptr<RoundCapture> m_rounds;
    FolderByteStore m_replays;
    std::optional<int> m_bestRoundAsked;
    ReplayWatching m_watching;
    std::unique_ptr<Game> m_game;
    std::unique_ptr<Renderer> m_renderer;
    UiPointer m_pointer;
    TouchTracker m_touches;
    HostHooks* m_hooks = nullptr;

    FingerSlots m_fingers{FrameInput::kMaxTouches - 1};  // touch fingers follow the mouse's 0
    // The button each pointer went down on (mouse first), for the repeating buttons.
    std::array<const Element*, UiPointer::kMaxFingers> m_pressedButtons{};
    std::uint32_t m_keysHeld = 0, m_keysDown = 0;
    std::uint64_t m_startCounter = 0;
    FrameClockGrid m_clock;
    bool m_focused = true, m_minimized = false, m_appPaused = false;
    bool m_quit = false;
    bool m_pacing = true;
    long m_frames = 0;
    double m_tickSeconds = 0.0, m_renderSeconds = 0.0;

    std::future<Loaded> m_loading;
    std::future<std::unique_ptr<PlaybackClock>> m_audioOpening;
    std::string m_audioNote;  // written by the opening thread before its result is ready
    std::string m_lateStartError;
};

}  // namespace zorblent
