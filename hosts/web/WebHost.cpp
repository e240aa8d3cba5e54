#include "hosts/web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/audio/synth/SynthRecipes.h"
#include "engine/base/TextFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/SettingsFile.h"
#include "platform/Layout.h"
#include "replay/EndState.h"

namespace zorblent {

namespace {

constexpr int kMouseFinger = 0;
constexpr std::size_t kMostWorkSamples = 1 << 15;
constexpr const char* kCanvas = "#canvas";

bool MapKey(const char* code, Key* out) {
    struct Entry {
        const char* code;
        Key key;
    };
    static constexpr Entry kKeys[] = {
        {"Space", Key::Space},
        {"Enter", Key::Return},
        {"NumpadEnter", Key::Return},
        {"Escape", Key::Escape},
        {"KeyA", Key::A},
        {"KeyD", Key::D},
        {"KeyG", Key::G},
        {"KeyU", Key::U},
        {"KeyF", Key::F},
        {"KeyC", Key::C},
        {"ArrowLeft", Key::LeftArrow},
        {"ArrowRight", Key::RightArrow},
    };
    for (const Entry& e : kKeys) {
        if (std::strcmp(code, e.code) == 0) {
            *out = e.key;
            return true;
        }
    }
    return false;
}

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

}  // namespace

WebHost::WebHost(WebOptions options)
    : m_options(std::move(options)),
      m_seed(static_cast<int>(static_cast<long long>(emscripten_get_now() * 1000.0 + emscripten_random() * 1e6) &
                              0x7FFFFFFF)),
      m_random(m_seed),
      m_preferences(m_options.progressName),
      m_settingsProblems(LoadSettingsFile(m_options.assetDir + "/settings.json", &m_settings)),
      m_gameServices(m_servicesFile.Path(), m_answers, m_settings, "Player"),
      m_textResources(m_options.assetDir),
      m_platform{m_time,          m_random,    m_preferences,        m_audio,
                 m_app,           m_analytics, ChooseGameServices(), m_shareSheet,
                 m_textResources, m_fonts,     m_settings,           CanvasMetrics::For(1080, 1920)} {
    m_textResources.SetSystemLanguage(BrowserLanguage());
    m_work.reserve(kMostWorkSamples);
    m_platform.replays = this;
}

GameServices& WebHost::ChooseGameServices() {
    if (m_settings.scoreServer.empty()) return m_gameServices;
    m_transport = std::make_unique<WebHttpTransport>(m_settings.scoreServer);
    OnlineOptions online;
    online.replays = [this](int stage, std::int64_t score) { return KeptReplay(stage, score); };
    online.watch = [this](std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* why) {
        return WatchReplay(replay, std::move(onLeft), why);
    };
    online.log = [](std::string_view line) {
        std::fprintf(stderr, "zorblent: score server: %.*s\n", static_cast<int>(line.size()), line.data());
    };
    m_online =
        std::make_unique<OnlineGameServices>(*m_transport, m_onlineStore, m_answers, m_settings, std::move(online));
    return *m_online;
}

// Asked between frames after the round ended, once it is kept; a best time reported again at
// sign-in is the best round's (as the page read it at the start, or kept since).
std::string WebHost::KeptReplay(int stage, std::int64_t score) const {
    const bool lastRound =
        m_game && m_rounds && static_cast<int>(m_game->m_difficulty) == stage &&
        static_cast<std::int64_t>(m_game->m_lastTime * m_game->m_leaderboardScoreMultiplier) == score;
    const std::vector<std::uint8_t>& bytes =
        lastRound ? m_rounds->LastReplay() : m_replays.Best(std::clamp(stage, 0, kDifficultyCount - 1));
    return std::string(bytes.begin(), bytes.end());
}

ServicesScreenModel& WebHost::ScreenModel() {
    if (m_online) return *m_online;
    return m_gameServices;
}

WebHost::~WebHost() {
    m_watching.Stop();  // before the mixer its music plays on
    m_renderer.reset();
    m_audioDevice.reset();
}

bool WebHost::Start(std::string* error) {
    // A damaged or unreadable saved progress is reported and read as far as it goes.
    for (const std::string& p : m_preferences.Load()) std::fprintf(stderr, "zorblent: saved progress: %s\n", p.c_str());
    // So are a damaged services file (kept aside as it is next written) and broken build settings
    // (the setting is left out: a link opens nothing).
    m_servicesFile.Restore();
    for (const std::string& p : m_gameServices.Load()) std::fprintf(stderr, "zorblent: game services: %s\n", p.c_str());
    if (m_online)
        for (const std::string& p : m_online->Load()) std::fprintf(stderr, "zorblent: score server: %s\n", p.c_str());
    for (const std::string& p : m_settingsProblems) std::fprintf(stderr, "zorblent: settings: %s\n", p.c_str());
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
        sceneLoader = std::thread([&] {
            SceneLoadOptions loadOptions;
            loadOptions.isHandlerName = &Game::IsHandlerName;
            sceneProblems = LoadScene(sceneText, scenePath, loadOptions, m_scene);
        });
    }
    std::vector<std::string> problems = m_fonts.LoadFolder(m_options.fontDir);
    const bool canvasOpen = m_canvas.Open(error);
    if (sceneLoader.joinable()) sceneLoader.join();
    if (!canvasOpen) return false;
    problems.insert(problems.end(), sceneProblems.begin(), sceneProblems.end());
    // The services' own screen is drawn over everything the scene holds.
    if (sceneProblems.empty()) m_servicesScreen.AddTo(m_scene);
    if (problems.empty()) {
        m_renderer = std::make_unique<Renderer>(m_fonts);
        std::string glError;
        if (!m_renderer->Init(&glError)) problems.push_back(glError);
        if (problems.empty()) problems = m_renderer->CheckScene(m_scene);
    }
    if (problems.empty()) {
        // A kept theme that cannot be used (or kept) is made again; the line says why.
        m_mixer =
            std::make_unique<Mixer>(m_scene.sounds, CachedSynthClipRecipes(m_musicCache, [](const std::string& line) {
                                        std::fprintf(stderr, "zorblent: music cache: %s\n", line.c_str());
                                    }));
        problems = m_mixer->Problems();
        m_journal = std::make_unique<AudioJournal>(*m_mixer);
        m_audio.SetTarget(m_journal.get());
        m_rounds = std::make_unique<RoundCapture>(*m_journal);
        m_rounds->onRoundReplay = [this](const std::vector<std::uint8_t>& replay) { KeepRoundReplay(replay); };
    }
    if (problems.empty()) {
        m_game = std::make_unique<Game>(m_platform, m_scene);
        problems = m_game->BindScene();
    }
    if (!problems.empty()) {
        *error = JoinProblems(problems);
        return false;
    }
    m_audioDevice = std::make_unique<WebAudioDevice>(*m_mixer);
    m_pointer.Attach(m_scene);
    m_servicesScreen.SetTranslate([this](std::string_view text) { return m_game->GetText(text); });
    m_servicesScreen.SetFonts([this](std::string_view role) { return m_game->FontFor(role); });
    m_platform.canvas = Metrics();
    m_replays.ReadBestRounds();
    m_game->Initialize();
    m_game->OnFirstFrame();
    RegisterEvents();
    m_startMs = emscripten_get_now();
    return true;
}

CanvasMetrics WebHost::Metrics() const {
    return CanvasMetrics::For(m_canvas.PixelWidth(), m_canvas.PixelHeight(), m_canvas.Safe());
}

void WebHost::RegisterEvents() {
    // Returning true from the canvas's touch handlers keeps the browser from scrolling, zooming or
    // making mouse events of them.
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &WebHost::OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &WebHost::OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &WebHost::OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &WebHost::OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &WebHost::OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, &WebHost::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebHost::OnMouse);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, &WebHost::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebHost::OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &WebHost::OnKey);
}

EM_BOOL WebHost::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& host = *static_cast<WebHost*>(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& t = event->touches[i];
        if (!t.isChanged) continue;
        const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        const bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
        const int finger = down ? host.m_fingers.Down(t.identifier)
                           : up ? host.m_fingers.Up(t.identifier)
                                : host.m_fingers.Held(t.identifier);
        if (finger < 0) continue;
        const Vec2 p = host.m_canvas.ToPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        if (down) host.PointerDown(finger, p);
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) host.PointerMove(finger, p);
        if (up) host.PointerUp(finger, p);
    }
    return EM_TRUE;
}

EM_BOOL WebHost::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& host = *static_cast<WebHost*>(self);
    if (type == EMSCRIPTEN_EVENT_MOUSELEAVE) {
        host.ShownPointer().Hover({}, false);
        return EM_FALSE;
    }
    const Vec2 p = host.m_canvas.ToPixels(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
    const bool leftButton = event->button == 0;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (leftButton) host.PointerDown(kMouseFinger, p);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // Released anywhere on the page, so a drag that left the canvas still ends.
            if (leftButton) host.PointerUp(kMouseFinger, p);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            host.ShownPointer().Hover(p, true);
            if ((event->buttons & 1) != 0) host.PointerMove(kMouseFinger, p);
            break;
        default:
            break;
    }
    return EM_TRUE;
}

EM_BOOL WebHost::OnKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    auto& host = *static_cast<WebHost*>(self);
    Key mapped;
    if (!MapKey(event->code, &mapped)) return EM_FALSE;  // the browser's own keys keep working
    const std::uint32_t bit = 1u << static_cast<unsigned>(mapped);
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        if (!event->repeat) host.m_keysDown |= bit;
        host.m_keysHeld |= bit;
    } else {
        host.m_keysHeld &= ~bit;
    }
    return EM_TRUE;
}

void WebHost::PointerDown(int finger, Vec2 point) {
    // A watched replay takes the presses, for its controls; nothing reaches the game.
    if (m_watching.viewer())
        return m_watching.pointer().Press(finger, point, m_watching.viewer()->scene(), m_platform.canvas);
    m_touches.Down(finger, point);
    m_pointer.Press(finger, point, m_scene, m_platform.canvas);
    if (m_servicesScreen.IsOpen() || finger < 0 || finger >= UiPointer::kMaxFingers) return;
    const Element* button = UiPointer::ButtonAt(point, m_scene, m_platform.canvas);
    m_pressedButtons[static_cast<std::size_t>(finger)] = button;
    if (button != nullptr) m_game->OnButtonPressStart(*button);
}

void WebHost::ReleasePressedButton(int finger) {
    if (finger < 0 || finger >= UiPointer::kMaxFingers) return;
    const Element*& button = m_pressedButtons[static_cast<std::size_t>(finger)];
    if (button == nullptr) return;
    m_game->OnButtonPressEnd(*button);
    button = nullptr;
}

void WebHost::PointerMove(int finger, Vec2 point) {
    if (m_watching.viewer()) return m_watching.pointer().Move(finger, point);
    m_touches.Move(finger, point);
    m_pointer.Move(finger, point);
}

void WebHost::PointerUp(int finger, Vec2 point) {
    if (m_watching.viewer())
        return m_watching.pointer().Release(finger, point, m_watching.viewer()->scene(), m_platform.canvas);
    m_touches.Up(finger, point);
    m_pointer.Release(finger, point, m_scene, m_platform.canvas);
    ReleasePressedButton(finger);
}

void WebHost::BotTouches::TouchBegin(int, float x, float y) {
    m_at = {x, y};
    m_host.PointerDown(kBotFinger, m_at);
}

void WebHost::BotTouches::TouchEnd(int) {
    m_host.PointerUp(kBotFinger, m_at);
}

void WebHost::SetPageHidden(bool hidden) {
    m_hidden = hidden;
    if (!m_game) return;
    UpdateAppPause();
    // A hidden page may never be shown again (the phone closes it in the background): what the
    // player has is written now.
    if (hidden) {
        m_preferences.Flush();  // a refusal is logged by the store
        m_servicesFile.Sync();
    }
}

void WebHost::UpdateAppPause() {
    if (m_hidden == m_appPaused) return;
    m_appPaused = m_hidden;
    if (m_appPaused && m_watching.viewer() && !m_watching.viewer()->game().m_watchingPaused)
        m_watching.viewer()->Press("OnWatchingPausePressed");
    if (m_appPaused) {
        m_touches.CancelAll();
        m_pointer.CancelAll();
        for (int finger = 0; finger < UiPointer::kMaxFingers; ++finger) ReleasePressedButton(finger);
        m_fingers.Clear();
        m_keysHeld = 0;
    }
    m_rounds->BeforeStep(*m_game);
    m_game->OnAppPause(m_appPaused);
    m_rounds->AfterAppPause(*m_game, m_appPaused);
}

void WebHost::CallHandler(std::string_view handler) {
    m_rounds->BeforeStep(*m_game);
    m_game->CallHandler(handler);
    m_rounds->AfterPress(*m_game, handler);
}

// As the desktop keeps them: the last round of each stage, and its best.
void WebHost::KeepRoundReplay(const std::vector<std::uint8_t>& replay) {
    m_lastRoundDigest = Digest(EndStateOf(*m_game));
    const auto stage = static_cast<std::size_t>(m_game->m_difficulty);
    m_replays.Keep(static_cast<int>(stage), m_game->m_bestTime[stage] == m_game->m_lastTime, replay);
}

bool WebHost::WatchReplay(std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* error) {
    return m_watching.Start(m_options.assetDir, m_fonts, *m_mixer, replay, std::move(onLeft), error);
}

// A frame while a replay is watched: its controls, its frames, its picture; the game waits.
void WebHost::WatchFrame(const FrameInput& input) {
    if (!m_watching.Frame(input, *m_game, m_pointer, *m_renderer, m_platform.canvas, m_canvas.PixelWidth(),
                          m_canvas.PixelHeight()))
        m_renderer->Render(m_scene, m_platform.canvas, &m_pointer, m_canvas.PixelWidth(), m_canvas.PixelHeight());
}

void WebHost::CallClickedHandlers() {
    for (const Element* clicked : m_pointer.TakeClicks()) {
        // The services' own screen takes every press while it is open; its back button closes it.
        if (m_servicesScreen.IsOpen()) {
            if (clicked == m_servicesScreen.BackButton()) ScreenModel().CloseScreen();
            if (const int row = m_servicesScreen.WatchedRow(clicked); row >= 0)
                ScreenModel().WatchRow(static_cast<std::size_t>(row));
            continue;
        }
        const std::string& handler = clicked->button->onClick;
        if (!handler.empty()) CallHandler(handler);
    }
}

FrameInput WebHost::BuildInput() {
    const double now = emscripten_get_now();
    FrameInput input;
    m_clock.Stamp((now - m_startMs) / 1000.0, input);
    input.screenWidth = m_canvas.PixelWidth();
    input.screenHeight = m_canvas.PixelHeight();
    const SafeArea& safe = m_canvas.Safe();
    input.safeLeft = safe.left;
    input.safeRight = safe.right;
    input.safeTop = safe.top;
    input.safeBottom = safe.bottom;
    input.keysHeld = m_keysHeld;
    input.keysDown = m_keysDown;
    m_keysDown = 0;
    m_touches.Fill(input);
    return input;
}

void WebHost::Frame() {
    if (m_hidden) return;
    const std::string audioNote = m_audioDevice->Update();
    if (!audioNote.empty()) m_app.Log(audioNote);
    if (m_canvas.UpdateSize()) m_platform.canvas = Metrics();
    if (m_online) m_online->Pump(emscripten_get_now() / 1000.0);
    m_answers.Drain();
    if (m_bestRoundAsked) {
        const std::vector<std::uint8_t> best = m_replays.Best(*m_bestRoundAsked);
        m_bestRoundAsked.reset();
        std::string error;
        if (!WatchReplay(best, nullptr, &error))
            std::fprintf(stderr, "zorblent: the best round cannot be watched: %s\n", error.c_str());
    }
    if (m_watching.viewer()) {
        WatchFrame(BuildInput());
        ++m_frames;
        return;
    }
    CallClickedHandlers();
    m_autoplay.Play(*m_game, m_botTouches);
    FrameInput input = BuildInput();
    if (m_servicesScreen.IsOpen()) {
        // The game sees nothing of what is meant for the screen over it; Escape closes that screen.
        if (input.KeyDown(Key::Escape)) ScreenModel().CloseScreen();
        input.keysHeld = input.keysDown = 0;
        input.touchCount = 0;
    }
    const double t0 = emscripten_get_now();
    m_rounds->BeforeStep(*m_game);
    m_time.BeginFrame(input);
    m_game->Tick();
    m_rounds->AfterFrame(*m_game, input);
    m_servicesScreen.Update(ScreenModel());
    m_pointer.Update(input.unscaledDeltaTime, m_scene, m_platform.canvas);
    m_renderer->Render(m_scene, m_platform.canvas, &m_pointer, m_canvas.PixelWidth(), m_canvas.PixelHeight());
    m_app.FrameDrawn();
    if (m_work.size() < kMostWorkSamples) m_work.push_back(static_cast<float>(emscripten_get_now() - t0));
    ++m_frames;
    // The services' file changes with what a round reports: it is stored at each change of screen.
    if (m_game->m_gameState != m_lastState) {
        m_lastState = m_game->m_gameState;
        m_servicesFile.Sync();
    }
    if (m_frames == 1) {
        std::string error;
        if (!m_renderer->FinishStart(&error)) std::fprintf(stderr, "zorblent: cannot draw: %s\n", error.c_str());
        EM_ASM({
            if (window.zorblentShell) window.zorblentShell.firstFrame();
        });
    }
}

std::string WebHost::Query(std::string_view what) {
    m_answer.clear();
    if (what == "state") {
        m_answer = m_game ? std::string(GameStateName(m_game->m_gameState)) : "Starting";
    } else if (what == "music") {
        m_answer = m_mixer && m_mixer->LoadsIdle() ? "idle" : "loading";
    } else if (what == "audio") {
        m_answer = m_audioDevice && m_audioDevice->Playing() ? "playing" : "wall-clock";
    } else if (what == "heard") {
        m_answer = m_mixer ? std::to_string(m_mixer->HeardFrames()) : "0";
    } else if (what.starts_with("pref:")) {
        m_answer = std::to_string(m_preferences.GetInt(what.substr(5), 0));
    } else if (what == "work") {
        for (const float ms : m_work) m_answer += std::to_string(ms) + " ";
        m_work.clear();
    } else if (what == "replay" && m_rounds) {
        static constexpr char kHex[] = "0123456789abcdef";
        for (const std::uint8_t b : m_rounds->LastReplay()) {
            m_answer += kHex[b >> 4];
            m_answer += kHex[b & 15];
        }
    } else if (what == "replay-digest") {
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(m_lastRoundDigest));
        m_answer = digest;
    } else if (what == "watching") {
        m_answer = !Watching() ? "no" : WatchedToTheEnd() ? "ended" : "playing";
    } else if (what.starts_with("rect:")) {
        const Element* element = ShownScene().Find(what.substr(5));
        if (element != nullptr && element->IsShown()) {
            // The element's rectangle in drawing-buffer pixels from the bottom left, then in CSS
            // pixels from the top left, as the page's events give them.
            const ElementGeometry g = ComputeGeometry(*element, m_platform.canvas);
            const Vec2 corners[4] = {g.localToScreen.Apply(g.rectMin), g.localToScreen.Apply(g.rectMax),
                                     g.localToScreen.Apply({g.rectMin.x, g.rectMax.y}),
                                     g.localToScreen.Apply({g.rectMax.x, g.rectMin.y})};
            float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
            for (const Vec2& c : corners) {
                x0 = std::min(x0, c.x), x1 = std::max(x1, c.x), y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
            }
            const Vec2 topLeft = m_canvas.ToCss({x0, y1}), bottomRight = m_canvas.ToCss({x1, y0});
            m_answer = std::to_string(topLeft.x) + " " + std::to_string(topLeft.y) + " " +
                       std::to_string(bottomRight.x) + " " + std::to_string(bottomRight.y);
        }
    }
    return m_answer;
}

}  // namespace zorblent
