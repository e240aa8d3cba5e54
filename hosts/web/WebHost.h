// The web host: owns the page's canvas, the game's world (clock, random generator, preferences in
// the browser's storage, Web Audio, offline services, fonts), the scene, the Game and the renderer,
// and runs one frame per animation frame of the page:
//   page events (as they come) -> button clicks -> frame input -> Time::BeginFrame -> Game::Tick
//   -> render (the browser shows the frame when the callback returns).
// A hidden page pauses the app and flushes the preferences; so does the page being put away.
#pragma once

#include <emscripten/html5.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "devtools/Autoplay.h"
#include "engine/audio/AudioRouter.h"
#include "engine/audio/Mixer.h"
#include "engine/input/FingerSlots.h"
#include "engine/input/TouchTracker.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPointer.h"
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
#include "hosts/web/WebStorageByteStore.h"

namespace zorblent {

struct WebOptions {
    std::string assetDir = "/assets";  // in the files packed with the game
    std::string fontDir = "/fonts";
    std::string sceneFile = "scene.json";
    std::string progressName = "zorblent/progress.txt";  // the key in the browser's storage
};

class WebHost {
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
    // left, a saved value, and the work of the frames since the last read.
    std::string Query(std::string_view what);
    // The stand-in player of the benchmark: it plays through the same touch input as a finger.
    void SetAutoplay(AutoplayMode mode, float missAfterSeconds) { m_autoplay.SetMode(mode, missAfterSeconds); }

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
    WebApp m_app{m_answers};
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
    double m_startMs = 0.0, m_lastMs = 0.0;
    bool m_hidden = false, m_appPaused = false;
    long m_frames = 0;
    // Milliseconds of each frame's game step and drawing since the last "work" query (bounded).
    std::vector<float> m_work;
    std::string m_answer;
};

}  // namespace zorblent
