// The desktop host: the game's session (session/GameSession.h) with what the desktop has of its
// own: the SDL window and its events, the clock and the frame pacing, the audio device, the data
// folder (saved progress, services, replays, made music), opening links and pictures, the frame
// captured for a share, and the recording a replay reads. One frame is: events -> the session's
// frame (answers, clicks, Tick, render) -> captures -> swap -> pace. Losing focus or being
// minimised pauses the app; closing the window flushes the preferences. The game-services client
// is the online one when the settings (or --score-server) name a score server, else the local one.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "engine/audio/AudioRouter.h"
#include "engine/audio/PlaybackClock.h"
#include "engine/prefs/FilePreferences.h"
#include "engine/render/Renderer.h"
#include "engine/replay/RecordedGameServices.h"
#include "engine/replay/Recorder.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "engine/services/LocalGameServices.h"
#include "engine/storage/FolderByteStore.h"
#include "engine/storage/ReplacedFile.h"
#include "engine/text/FolderTextResources.h"
#include "engine/text/FontLibrary.h"
#include "hosts/desktop/DesktopShareSheet.h"
#include "hosts/desktop/ExternalOpener.h"
#include "hosts/desktop/FramePacer.h"
#include "hosts/desktop/SdlApp.h"
#include "hosts/desktop/SdlGamepads.h"
#include "hosts/desktop/SdlInput.h"
#include "hosts/desktop/SdlWindow.h"
#include "platform/FrameClockGrid.h"
#include "session/GameSession.h"
#include "session/ServerAnalytics.h"
#include "session/StoredRounds.h"

namespace zorblent {

struct DesktopOptions {
    WindowOptions window;
    std::string assetDir = ZORBLENT_SOURCE_ASSET_DIR;
    std::string fontDir = ZORBLENT_FONT_DIR;
    std::string sceneFile = "scene.json";
    std::string recordPath;     // when set, the run is recorded there for zorblent-sim to replay
    std::string fieldsPath;     // when set, every field of the game is written there as JSON at the end
    int seed = 0;               // 0: from the clock
    std::string scoreServer;    // when set, the score server used instead of the settings' one
    bool analyticsOff = false;  // no analytics event leaves the game, whatever the settings say
    // Off: web pages and pictures are named on the standard error stream instead of opened (tests).
    bool openExternally = true;
};

class DesktopHost;
// Hooks for the host's modes (scripted driving, benchmarking); all optional.
class HostHooks {
public:
    virtual ~HostHooks() = default;
    virtual void BeforeFrame(DesktopHost&) {}
    virtual void AfterRender(DesktopHost&) {}  // before the swap: the frame can still be read back
    virtual void AfterFrame(DesktopHost&) {}   // after the swap
};

class DesktopHost final : private SessionHost {
public:
    explicit DesktopHost(DesktopOptions options);
    ~DesktopHost() override;

    // Starts what needs no window on a thread of its own (the saved progress, the fonts, the scene
    // and its check, the sprites), so that it overlaps SDL's and the GL driver's start. Nothing
    // else of the host may be used until Start.
    void BeginLoading();
    // Opens the window, finishes the loading (beginning it if BeginLoading was not called) and
    // starts the game. False with every problem found.
    bool Start(std::string* error);
    // Runs until the window closes or the game quits; then flushes the preferences.
    void Run(HostHooks* hooks = nullptr);
    void RequestQuit() { m_input.AskQuit(); }
    // Off: frames follow each other without waiting for the frame-rate target (benchmarks).
    void SetPacing(bool on) { m_pacing = on; }
    // Set when the game had to stop right after its first frame because the renderer could not
    // finish starting (its shaders did not compile): the problem, as Start would have given it.
    const std::string& LateStartError() const { return m_lateStartError; }

    Game& game() { return m_session.game(); }
    Scene& scene() { return m_session.scene(); }
    SdlWindow& window() { return m_window; }
    Renderer& renderer() { return *m_renderer; }
    const CanvasMetrics& canvas() const { return m_platform.canvas; }
    const FontLibrary& fonts() const { return m_fonts; }
    // CPU seconds of the last frame's game step and rendering (drawing and the swap), main thread.
    double LastTickSeconds() const { return m_tickSeconds; }
    double LastRenderSeconds() const { return m_renderSeconds; }
    long FrameCount() const { return m_frames; }
    // Draws the frame just drawn once more, before it is shown (checks compare ways of drawing it).
    void RenderAgain();

    GameSession& session() { return m_session; }

private:
    void StampInput(FrameInput& input) override;
    void GameStepBegins() override;
    void GameStepEnded() override;
    void Frame();
    // An event of the window or the input, read between frames or while the pacer waits.
    void HandleEvent(const SDL_Event& event);
    void FinishFrame(double tickSeconds, double renderSeconds);
    bool StartRecording(std::string* error);
    void WriteFields();
    // What the loading thread found: problems with the saved progress and the services' file
    // (reported, not fatal), with the fonts, the scene and the sprites, and what the renderer
    // cannot draw of a scene that loaded.
    struct Loaded {
        std::vector<std::string> progressProblems, servicesProblems, problems, sceneProblems;
        bool spritesDrawn = false;
    };
    Loaded Load();
    // Once the first frame is shown: what it did without (the renderer's shaders, the audio).
    void FinishStart();
    void TakeOpenedAudio();
    // The frame captures asked for, once the frame is drawn.
    void AnswerCaptures();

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
    ServerAnalytics m_serverAnalytics{m_analytics, m_preferences};  // the game's: to the server, or the file
    LocalGameServices m_localServices;
    FolderByteStore m_onlineStore;  // the device's account on the score server and the waiting reports
    FolderByteStore m_replays;      // every round's replay: the last round of each stage and its best
    StoredRounds m_keptRounds{m_replays};
    FolderByteStore m_musicCache;  // made themes, kept in the data folder; outlives the session's mixer
    FontLibrary m_fonts;           // loaded on the loading thread; outlives the renderer and the game
    GameSession m_session;
    // What the game is given: the chosen client, its answers recorded while the run is.
    RecordedGameServices m_gameServices;
    DesktopShareSheet m_shareSheet;
    FolderTextResources m_textResources;
    Platform m_platform;
    std::unique_ptr<PlaybackClock> m_audioDevice;
    std::unique_ptr<ReplacedFile> m_recordFile;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<Renderer> m_renderer;
    SdlInput m_input{m_window, m_session};
    SdlGamepads m_gamepads{m_session};
    HostHooks* m_hooks = nullptr;

    std::uint64_t m_startCounter = 0;
    FrameClockGrid m_clock;
    bool m_pacing = true;
    long m_frames = 0;
    double m_tickSeconds = 0.0, m_renderSeconds = 0.0, m_tickStart = 0.0, m_tickEnd = 0.0;

    std::future<Loaded> m_loading;
    std::future<std::unique_ptr<PlaybackClock>> m_audioOpening;
    std::string m_audioNote;  // written by the opening thread before its result is ready
    std::string m_lateStartError;
};

}  // namespace zorblent
