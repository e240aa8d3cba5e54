#include "hosts/web/WebHost.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>

#include "engine/base/TextFile.h"
#include "engine/render/ScreenCapture.h"
#include "engine/services/SettingsFile.h"
#include "hosts/web/WebHttpTransport.h"
#include "platform/Layout.h"
#include "platform/Log.h"

namespace zorblent {

namespace {

constexpr std::size_t kMostWorkSamples = 1 << 15;

}  // namespace

WebHost::WebHost(WebOptions options)
    : m_options(std::move(options)),
      m_seed(static_cast<int>(static_cast<long long>(emscripten_get_now() * 1000.0 + emscripten_random() * 1e6) &
                              0x7FFFFFFF)),
      m_random(m_seed),
      m_preferences(m_options.progressName),
      m_settingsProblems(LoadSettingsFile(m_options.assetDir + "/settings.json", &m_settings)),
      m_localServices(m_servicesFile.Path(), m_answers, m_settings, "Player"),
      m_session(*this, m_platform, m_audio, m_answers, m_localServices, m_replays, m_options.assetDir, kBotFinger - 1),
      m_textResources(m_options.assetDir),
      m_platform{m_time,
                 m_random,
                 m_preferences,
                 m_audio,
                 m_app,
                 m_serverAnalytics,
                 m_session.ChooseServices(OpenScoreServer<WebHttpTransport>(m_settings.scoreServer), m_onlineStore,
                                          m_settings, ""),
                 m_shareSheet,
                 m_textResources,
                 m_fonts,
                 m_settings,
                 CanvasMetrics::For(1080, 1920)} {
    m_textResources.SetSystemLanguage(BrowserLanguage());
    m_serverAnalytics.SetOffBySettings(m_settings.analyticsOff);
    m_serverAnalytics.UseServer(m_session.services().online(), &m_onlineStore);
    m_work.reserve(kMostWorkSamples);
}

bool WebHost::Start(std::string* error) {
    // A damaged or unreadable saved progress is reported and read as far as it goes.
    GameSession::LogProblems("saved progress", m_preferences.Load());
    // So are a damaged services file (kept aside as it is next written) and broken build settings
    // (the setting is left out: a link opens nothing).
    m_servicesFile.Restore();
    GameSession::LogProblems("game services", m_session.services().Load());
    GameSession::LogProblems("settings", m_settingsProblems);
    // The scene's text takes the longest to read: it is parsed on a thread of its own while the
    // fonts load and the canvas is set up. The file is read here, as the packed files live on the
    // page's thread, and a thread's reads would each wait for it.
    const std::string scenePath = m_options.assetDir + "/" + m_options.sceneFile;
    std::string sceneText, sceneError;
    std::vector<std::string> sceneProblems;
    std::thread sceneLoader;
    if (!ReadTextFile(scenePath, &sceneText, &sceneError)) {
        sceneProblems.push_back(sceneError);
    } else {
        sceneLoader = std::thread([&] { sceneProblems = m_session.LoadScene(sceneText, scenePath); });
    }
    std::vector<std::string> problems = m_fonts.LoadFolder(m_options.fontDir);
    const bool canvasOpen = m_canvas.Open(error);
    if (sceneLoader.joinable()) sceneLoader.join();
    if (!canvasOpen) return false;
    problems.insert(problems.end(), sceneProblems.begin(), sceneProblems.end());
    if (problems.empty()) {
        m_renderer = std::make_unique<Renderer>(m_fonts);
        std::string glError;
        if (!m_renderer->Init(&glError)) problems.push_back(glError);
        if (problems.empty()) problems = m_renderer->CheckScene(m_session.scene());
    }
    if (problems.empty()) problems = m_session.StartSound(m_musicCache);
    if (problems.empty()) problems = m_session.CreateGame();
    if (!problems.empty()) {
        *error = GameSession::JoinProblems(problems);
        return false;
    }
    m_audioDevice = std::make_unique<WebAudioDevice>(m_session.mixer());
    m_platform.canvas = Metrics();
    m_replays.ReadBestRounds();
    m_session.Begin(*m_renderer);
    m_input.Register();
    m_gamepads.Register();
    m_startMs = emscripten_get_now();
    return true;
}

CanvasMetrics WebHost::Metrics() const {
    return CanvasMetrics::For(m_canvas.PixelWidth(), m_canvas.PixelHeight(), m_canvas.Safe());
}

void WebHost::BotTouches::TouchBegin(int, float x, float y) {
    m_at = {x, y};
    m_session.PointerDown(kBotFinger, m_at);
}

void WebHost::BotTouches::TouchEnd(int) {
    m_session.PointerUp(kBotFinger, m_at);
}

void WebHost::SetPageHidden(bool hidden) {
    m_hidden = hidden;
    m_session.SetAppPaused(hidden);
    // A hidden page may never be shown again (the phone closes it in the background): what the
    // player has is written now.
    if (hidden && m_session.Started()) {
        m_preferences.Flush();  // a refusal is logged by the store
        m_servicesFile.Sync();
    }
}

void WebHost::StampInput(FrameInput& input) {
    m_clock.Stamp((emscripten_get_now() - m_startMs) / 1000.0, input);
    input.screenWidth = m_canvas.PixelWidth();
    input.screenHeight = m_canvas.PixelHeight();
    const SafeArea& safe = m_canvas.Safe();
    input.safeLeft = safe.left;
    input.safeRight = safe.right;
    input.safeTop = safe.top;
    input.safeBottom = safe.bottom;
}

// The frame just drawn is what the game asked to capture (it hid its buttons for it): read back
// from the canvas's drawing buffer and written as PNG where the share sheet reads it.
void WebHost::AnswerCaptures() {
    for (WebApp::Capture& capture : m_app.TakeCaptures()) {
        RgbImage image;
        std::string error;
        bool written = m_renderer != nullptr && m_renderer->Capture(&image);
        if (!written) error = "the frame could not be read back";
        if (written) {
            const std::size_t slash = capture.path.rfind('/');
            if (slash != std::string::npos && slash > 0) ::mkdir(capture.path.substr(0, slash).c_str(), 0755);
            written = WritePng(image, capture.path, &error);
        }
        if (!written) LogWarning("screenshot", error);
        capture.done(written);
    }
}

void WebHost::Frame() {
    if (m_hidden) return;
    const std::string audioNote = m_audioDevice->Update();
    if (!audioNote.empty()) m_app.Log(audioNote);
    if (m_canvas.UpdateSize()) m_platform.canvas = Metrics();
    m_gamepads.Poll();
    const bool played = m_session.Frame(emscripten_get_now() / 1000.0);
    // The frame is drawn: a capture asked for it is answered now, so a share ends with this frame.
    AnswerCaptures();
    // Between frames: the analytics batch that is due goes to the score server.
    m_serverAnalytics.Pump(emscripten_get_now() / 1000.0);
    ++m_frames;
    if (!played) return;
    if (m_work.size() < kMostWorkSamples) m_work.push_back(static_cast<float>(emscripten_get_now() - m_stepStartMs));
    // The services' file changes with what a round reports: it is stored at each change of screen.
    if (const GameState state = m_session.View().state; state != m_lastState) {
        m_lastState = state;
        m_servicesFile.Sync();
    }
    if (m_frames == 1) {
        std::string error;
        if (!m_renderer->FinishStart(&error)) LogError("cannot draw", error);
        EM_ASM({
            if (window.zorblentShell) window.zorblentShell.firstFrame();
        });
    }
}

std::string WebHost::Query(std::string_view what) {
    m_answer.clear();
    const bool started = m_session.Started();
    if (what == "state") {
        m_answer = started ? std::string(GameStateName(m_session.View().state)) : "Starting";
    } else if (what == "music") {
        m_answer = started && m_session.mixer().LoadsIdle() ? "idle" : "loading";
    } else if (what == "audio") {
        m_answer = m_audioDevice && m_audioDevice->Playing() ? "playing" : "wall-clock";
    } else if (what == "heard") {
        m_answer = started ? std::to_string(m_session.mixer().HeardFrames()) : "0";
    } else if (what.starts_with("pref:")) {
        m_answer = std::to_string(m_preferences.GetInt(what.substr(5), 0));
    } else if (what == "work") {
        for (const float ms : m_work) m_answer += std::to_string(ms) + " ";
        m_work.clear();
    } else if (what == "replay" && started) {
        static constexpr char kHex[] = "0123456789abcdef";
        for (const std::uint8_t b : m_session.rounds().LastReplay()) {
            m_answer += kHex[b >> 4];
            m_answer += kHex[b & 15];
        }
    } else if (what == "replay-digest") {
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(m_session.LastRoundDigest()));
        m_answer = digest;
    } else if (what == "watching") {
        m_answer = !m_session.Watching() ? "no" : m_session.WatchedToTheEnd() ? "ended" : "playing";
    } else if (what.starts_with("rect:")) {
        m_answer = ElementRect(what.substr(5));
    }
    return m_answer;
}

// The element's rectangle in drawing-buffer pixels from the bottom left, then in CSS pixels from
// the top left, as the page's events give them; empty for an element not shown.
std::string WebHost::ElementRect(std::string_view name) {
    const Element* element = m_session.ShownScene().Find(name);
    if (element == nullptr || !element->IsShown()) return {};
    const ElementGeometry g = ComputeGeometry(*element, m_platform.canvas);
    const Vec2 corners[4] = {g.localToScreen.Apply(g.rectMin), g.localToScreen.Apply(g.rectMax),
                             g.localToScreen.Apply({g.rectMin.x, g.rectMax.y}),
                             g.localToScreen.Apply({g.rectMax.x, g.rectMin.y})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    const Vec2 topLeft = m_canvas.ToCss({x0, y1}), bottomRight = m_canvas.ToCss({x1, y0});
    return std::to_string(topLeft.x) + " " + std::to_string(topLeft.y) + " " + std::to_string(bottomRight.x) + " " +
           std::to_string(bottomRight.y);
}

}  // namespace zorblent
