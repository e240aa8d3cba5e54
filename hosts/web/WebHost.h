// The web host: owns the page's canvas, the game's world (clock, random generator, preferences in
// the browser's storage, Web Audio, offline services, fonts), the scene, the Game and the renderer,
// and runs one frame per animation frame of the page:
//   page events (as they come) -> button clicks -> frame input -> Time::BeginFrame -> Game::Tick
//   -> render (the browser shows the frame when the callback returns).
// A hidden page pauses the app and flushes the preferences; so does the page being put away.
#pragma once

#include <emscripten/html5.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devtools/Autoplay.h"
#include "engine/audio/AudioRouter.h"
#include "engine/audio/Mixer.h"
#include "engine/input/FingerSlots.h"
#include "engine/input/TouchTracker.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPointer.h"
#include "engine/replay/AudioJournal.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/LocalServicesScreen.h"
#include "engine/services/online/OnlineGameServices.h"
#include "engine/text/FolderTextResources.h"
#include "engine/text/FontLibrary.h"
#include "game/Game.h"
#include "hosts/web/IndexedDbByteStore.h"
#include "hosts/web/StoredFile.h"
#include "hosts/web/WebApp.h"
#include "hosts/web/WebAudioDevice.h"
#include "hosts/web/WebCanvas.h"
#include "hosts/web/WebHttpTransport.h"
#include "hosts/web/WebPreferences.h"
#include "hosts/web/WebReplayShelf.h"
#include "hosts/web/WebStorageByteStore.h"
#include "platform/AnswerQueue.h"
#include "platform/FrameClockGrid.h"
#include "replay/RoundCapture.h"
#include "watching/ReplayViewer.h"
#include "watching/ReplayWatching.h"

namespace zorblent {

struct WebOptions {
    std::string assetDir = "/assets";  // in the files packed with the game
    std::string fontDir = "/fonts";
    std::string sceneFile = "scene.json";
    std::string progressName = "zorblent/progress.txt";  // the key in the browser's storage
};

class WebHost final : private ReplayShelf {
public:
    explicit WebHost(WebOptions options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Loads everything, opens the canvas's context and starts the game. False with every problem.
    bool Start(std::string* error);
    // One animation frame.
    GameServices& ChooseGameServices();
    ServicesScreenModel& ScreenModel();
    void Frame();
    // The page was hidden (another tab, the phone's home screen) or shown again.
    void SetPageHidden(bool hidden);

    // What the page's test and benchmark read: the game's state, whether the music is loaded, the
    // audio's state and the frames heard, an element's rectangle in CSS pixels from the page's top
    // left, a saved value, the work of the frames since the last read, and the last round's replay
    // (in hexadecimal) with its end state's digest.
    std::string Query(std::string_view what);
    // The stand-in player of the benchmark: it plays through the same touch input as a finger.
    void SetAutoplay(AutoplayMode mode, float missAfterSeconds) { m_autoplay.SetMode(mode, missAfterSeconds); }

    // Starts watching a round replay (the bytes of a kept replays/*.zrp, or of one downloaded from
    // the score server): from the next frame its round plays in place of the game, which waits
    // untouched (no saved progress, coins or attempts change), until the player leaves it; `onLeft`
    // is called then, between frames. False with the reason, nothing changed, for a replay that
    // cannot be played.
    bool WatchReplay(std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* error);
    bool Watching() const { return m_watching.viewer() != nullptr; }
    // The replay being watched has played its last frame (its picture stays until it is left).
    bool WatchedToTheEnd() const { return m_watching.viewer() != nullptr && m_watching.viewer()->Ended(); }
    // A kept best round, as the page read it at the start.
    void BestRoundArrived(int stage, std::span<const std::uint8_t> bytes) { m_replays.Arrived(stage, bytes); }

private:
    // The bot's finger, on the last touch slot (it lifts one before it puts down the next).
    class BotTouches : public AutoplayTouches {
    public:
        explicit BotTouches(WebHost& host) : m_host(host) {}
        void TouchBegin(int, float x, float y) override;
        void TouchEnd(int) override;

    private:
        WebHost& m_host;
        Vec2 m_at;
    };
    static constexpr int kBotFinger = FrameInput::kMaxTouches - 1;

    void RegisterEvents();
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    void PointerDown(int finger, Vec2 point);
    void PointerMove(int finger, Vec2 point);
    void PointerUp(int finger, Vec2 point);
    void UpdateAppPause();
    void CallClickedHandlers();
    void CallHandler(std::string_view handler);
    void KeepRoundReplay(const std::vector<std::uint8_t>& replay);
    // The replay of a reported round, for the online client.
    std::string KeptReplay(int stage, std::int64_t score) const;
    // The game's offer to watch a stage's best round (ReplayShelf); the watching starts at the next frame.
    bool HasBestRound(int stage) override { return !m_replays.Best(stage).empty(); }
    void WatchBestRound(int stage) override { m_bestRoundAsked = stage; }
    void WatchFrame(const FrameInput& input);
    Scene& ShownScene() { return m_watching.viewer() ? m_watching.viewer()->scene() : m_scene; }
    UiPointer& ShownPointer() { return m_watching.viewer() ? m_watching.pointer() : m_pointer; }
    void ReleasePressedButton(int finger);
    FrameInput BuildInput();
    CanvasMetrics Metrics() const;

    WebOptions m_options;
    int m_seed = 0;
    WebCanvas m_canvas;

    Time m_time;
    Random m_random;
    WebPreferences m_preferences;
    AudioRouter m_audio;
    AnswerQueue m_answers;
    WebApp m_app;
    BuildSettings m_settings;
    std::vector<std::string> m_settingsProblems;
    WebAnalytics m_analytics;
    // The local game services (one local player, its own leaderboard and achievements screens),
    // their file kept in the browser's storage.
    StoredFile m_servicesFile{"/persistent/services.txt", "zorblent/services.txt"};
    LocalGameServices m_gameServices;
    // The online client, when the settings name a score server; its account and waiting reports
    // are kept in the page's local storage.
    WebStorageByteStore m_onlineStore{"zorblent/online/"};
    std::unique_ptr<WebHttpTransport> m_transport;
    std::unique_ptr<OnlineGameServices> m_online;
    LocalServicesScreen m_servicesScreen;
    WebShareSheet m_shareSheet;
    FolderTextResources m_textResources;
    Platform m_platform;
    FontLibrary m_fonts;

    Scene m_scene;
    IndexedDbByteStore m_musicCache;  // made themes, kept for later visits
    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<WebAudioDevice> m_audioDevice;
    std::unique_ptr<AudioJournal> m_journal;  // between the game and the mixer, for the replays
    // Every round's replay, kept in the page's IndexedDB; the last one's end state as its digest.
    std::unique_ptr<RoundCapture> m_rounds;
    WebReplayShelf m_replays;
    std::uint64_t m_lastRoundDigest = 0;
    std::optional<int> m_bestRoundAsked;
    ReplayWatching m_watching;
    std::unique_ptr<Game> m_game;
    std::unique_ptr<Renderer> m_renderer;
    UiPointer m_pointer;
    TouchTracker m_touches;
    AutoplayBot m_autoplay;
    BotTouches m_botTouches{*this};

    // Touch fingers follow the mouse's 0; the last number is the bot's.
    FingerSlots m_fingers{kBotFinger - 1};
    // The button each pointer went down on (mouse first), for the buttons that repeat while held.
    std::array<const Element*, UiPointer::kMaxFingers> m_pressedButtons{};
    GameState m_lastState = GameState::Invalid;
    std::uint32_t m_keysHeld = 0, m_keysDown = 0;
    double m_startMs = 0.0;
    FrameClockGrid m_clock;
    bool m_hidden = false, m_appPaused = false;
    long m_frames = 0;
    // Milliseconds of each frame's game step and drawing since the last "work" query (bounded).
    std::vector<float> m_work;
    std::string m_answer;
};

}  // namespace zorblent
