// The web host: the game's session (session/GameSession.h) with what the page has of its own: the
// canvas and its events, the page's clock, Web Audio, the browser's storage (saved progress, the
// services' file, the online account, replays, made music), and the calls the page's test and
// benchmark make. One frame is run per animation frame of the page (the browser shows it when
// the callback returns). A hidden page pauses the app and flushes the preferences.
#pragma once

#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/Autoplay.h"
#include "engine/audio/AudioRouter.h"
#include "engine/render/Renderer.h"
#include "engine/services/LocalGameServices.h"
#include "engine/text/FolderTextResources.h"
#include "engine/text/FontLibrary.h"
#include "hosts/web/IndexedDbByteStore.h"
#include "hosts/web/StoredFile.h"
#include "hosts/web/WebApp.h"
#include "hosts/web/WebAudioDevice.h"
#include "hosts/web/WebCanvas.h"
#include "hosts/web/WebGamepads.h"
#include "hosts/web/WebInput.h"
#include "hosts/web/WebPreferences.h"
#include "hosts/web/WebReplayShelf.h"
#include "hosts/web/WebStorageByteStore.h"
#include "platform/AnswerQueue.h"
#include "platform/FrameClockGrid.h"
#include "session/GameSession.h"
#include "session/ServerAnalytics.h"

namespace zorblent {

struct WebOptions {
    std::string assetDir = "/assets";  // in the files packed with the game
    std::string fontDir = "/fonts";
    std::string sceneFile = "scene.json";
    std::string progressName = "zorblent/progress.txt";  // the key in the browser's storage
};

class WebHost final : private SessionHost {
public:
    explicit WebHost(WebOptions options);
    ~WebHost() override { m_session.End(); }
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Loads everything, opens the canvas's context and starts the game. False with every problem.
    bool Start(std::string* error);
    // One animation frame.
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
    // A kept best round, as the page read it at the start.
    void BestRoundArrived(int stage, std::span<const std::uint8_t> bytes) { m_replays.Arrived(stage, bytes); }

private:
    // The bot's finger, on the last touch slot (it lifts one before it puts down the next).
    class BotTouches : public AutoplayTouches {
    public:
        explicit BotTouches(GameSession& session) : m_session(session) {}
        void TouchBegin(int, float x, float y) override;
        void TouchEnd(int) override;

    private:
        GameSession& m_session;
        Vec2 m_at;
    };
    static constexpr int kBotFinger = FrameInput::kMaxTouches - 1;

    void StampInput(FrameInput& input) override;
    void BeforeInput() override { m_autoplay.Play(m_session.game(), m_botTouches); }
    void GameStepBegins() override { m_stepStartMs = emscripten_get_now(); }
    CanvasMetrics Metrics() const;
    void AnswerCaptures();
    std::string ElementRect(std::string_view name);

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
    ServerAnalytics m_serverAnalytics{m_analytics, m_preferences};  // the game's: to the server, or nowhere
    // The local game services (one local player, its own leaderboard and achievements screens),
    // their file kept in the browser's storage.
    StoredFile m_servicesFile{"/persistent/services.txt", "zorblent/services.txt"};
    LocalGameServices m_localServices;
    // The online client's account and waiting reports, in the page's local storage.
    WebStorageByteStore m_onlineStore{"zorblent/online/"};
    WebReplayShelf m_replays;         // every round's replay, in the page's IndexedDB
    IndexedDbByteStore m_musicCache;  // made themes, kept for later visits; outlives the session's mixer
    GameSession m_session;
    WebInput m_input{m_canvas, m_session};
    WebGamepads m_gamepads{m_session};
    WebShareSheet m_shareSheet;
    FolderTextResources m_textResources;
    Platform m_platform;
    FontLibrary m_fonts;
    AutoplayBot m_autoplay;
    BotTouches m_botTouches{m_session};
    std::unique_ptr<WebAudioDevice> m_audioDevice;
    std::unique_ptr<Renderer> m_renderer;

    GameState m_lastState = GameState::Invalid;
    double m_startMs = 0.0, m_stepStartMs = 0.0;
    FrameClockGrid m_clock;
    bool m_hidden = false;
    long m_frames = 0;
    // Milliseconds of each frame's game step and drawing since the last "work" query (bounded).
    std::vector<float> m_work;
    std::string m_answer;
};

}  // namespace zorblent
