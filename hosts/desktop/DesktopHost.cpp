#include "hosts/desktop/DesktopHost.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

#include "devtools/FieldTable.h"
#include "engine/audio/synth/SynthRecipes.h"
#include "engine/base/TextFile.h"
#include "engine/scene/SceneLoader.h"
#include "engine/services/SettingsFile.h"
#include "game/progress/SavedValueRules.h"
#include "hosts/desktop/HttplibTransport.h"
#include "hosts/desktop/LaunchClock.h"
#include "hosts/desktop/SdlAudioDevice.h"

namespace zorblent {

namespace {

constexpr int kMouseFinger = 0;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool MapKey(SDL_Keycode key, Key* out) {
    switch (key) {
        case SDLK_SPACE:
            *out = Key::Space;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            *out = Key::Return;
            return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            *out = Key::Escape;
            return true;
        case SDLK_a:
            *out = Key::A;
            return true;
        case SDLK_d:
            *out = Key::D;
            return true;
        case SDLK_g:
            *out = Key::G;
            return true;
        case SDLK_u:
            *out = Key::U;
            return true;
        case SDLK_f:
            *out = Key::F;
            return true;
        case SDLK_c:
            *out = Key::C;
            return true;
        case SDLK_LEFT:
            *out = Key::LeftArrow;
            return true;
        case SDLK_RIGHT:
            *out = Key::RightArrow;
            return true;
        default:
            return false;
    }
}

// The local player's name when the services file names none: the account's full name, else its
// login name.
std::string SystemUserName() {
    if (const passwd* account = ::getpwuid(::getuid())) {
        std::string full = account->pw_gecos != nullptr ? account->pw_gecos : "";
        full = full.substr(0, full.find(','));
        if (!full.empty()) return full;
        if (account->pw_name != nullptr && *account->pw_name != '\0') return account->pw_name;
    }
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

}  // namespace

DesktopHost::DesktopHost(DesktopOptions options)
    : m_options(std::move(options)),
      m_seed(m_options.seed != 0 ? m_options.seed : static_cast<int>(std::time(nullptr) & 0x7FFFFFFF)),
      m_random(m_seed),
      m_preferences(DesktopDataFolder() + "/progress.txt", &SavedValueProblem),
      m_opener(m_options.openExternally),
      m_app(m_opener),
      m_settingsProblems(LoadSettingsFile(m_options.assetDir + "/settings.json", &m_settings)),
      m_analytics(DesktopDataFolder() + "/analytics.jsonl"),
      m_localServices(DesktopDataFolder() + "/services.txt", m_answers, m_settings, SystemUserName()),
      m_onlineStore(DesktopDataFolder() + "/online", FileAccess::OwnerOnly),
      m_gameServices(ChooseGameServices(), m_settings),
      m_shareSheet(m_opener),
      m_textResources(m_options.assetDir),
      m_platform{m_time,         m_random,     m_preferences,   m_audio, m_app,      m_analytics,
                 m_gameServices, m_shareSheet, m_textResources, m_fonts, m_settings, CanvasMetrics::For(1080, 1920)},
      m_musicCache(DesktopDataFolder() + "/music-cache"),
      m_replays(DesktopDataFolder() + "/replays") {
    m_textResources.SetSystemLanguage(DesktopSystemLanguage());
    m_platform.replays = this;
}

DesktopHost::~DesktopHost() {
    // The loading thread fills members that are about to go.
    if (m_loading.valid()) m_loading.wait();
    m_watching.Stop();  // before the mixer its music plays on
    // GL objects go while the window's context still exists; the device stops before its mixer goes.
    m_renderer.reset();
    if (m_audioOpening.valid()) m_audioDevice = m_audioOpening.get();
    m_audioDevice.reset();
}

void DesktopHost::BeginLoading() {
    if (!m_loading.valid()) m_loading = std::async(std::launch::async, [this] { return Load(); });
}

// Everything here is the CPU's work on the host's own members; the main thread leaves them alone
// until Start has the result.
DesktopHost::Loaded DesktopHost::Load() {
    Loaded loaded;
    loaded.progressProblems = m_preferences.Load();
    loaded.servicesProblems = m_localServices.Load();
    if (m_online)
        for (std::string& p : m_online->Load()) loaded.servicesProblems.push_back(std::move(p));
    loaded.problems = m_fonts.LoadFolder(m_options.fontDir);
    const std::string path = m_options.assetDir + "/" + m_options.sceneFile;
    std::string text, readError;
    if (!ReadTextFile(path, &text, &readError)) {
        loaded.problems.push_back(readError);
    } else {
        SceneLoadOptions loadOptions;
        loadOptions.isHandlerName = &Game::IsHandlerName;
        for (std::string& p : LoadScene(text, path, loadOptions, m_scene)) loaded.problems.push_back(std::move(p));
        // The client's own screen is drawn over everything the scene holds.
        m_servicesScreen.AddTo(m_scene);
    }
    m_renderer = std::make_unique<Renderer>(m_fonts);
    std::string spriteError;
    loaded.spritesDrawn = m_renderer->Prepare(&spriteError);
    if (!loaded.spritesDrawn) loaded.problems.push_back(spriteError);
    TraceStartup("(loading thread) scene and sprites loaded");
    if (loaded.problems.empty()) loaded.sceneProblems = m_renderer->CheckScene(m_scene);
    return loaded;
}

bool DesktopHost::Start(std::string* error) {
    BeginLoading();
    if (!m_window.Open(m_options.window, error)) return false;
    Loaded loaded = m_loading.get();
    // A damaged progress file is reported and read as far as it goes; the game starts regardless.
    for (const std::string& p : loaded.progressProblems)
        std::fprintf(stderr, "zorblent: saved progress: %s\n", p.c_str());
    // So are a damaged services file (kept aside as it is next written) and broken build settings
    // (the setting is left out: a link opens nothing).
    for (const std::string& p : loaded.servicesProblems)
        std::fprintf(stderr, "zorblent: game services: %s\n", p.c_str());
    if (!loaded.servicesProblems.empty())
        std::fprintf(stderr, "zorblent: game services: the damaged file is kept as %s.damaged-N\n",
                     m_localServices.Path().c_str());
    for (const std::string& p : m_settingsProblems) std::fprintf(stderr, "zorblent: settings: %s\n", p.c_str());
    std::vector<std::string> problems = std::move(loaded.problems);
    std::string glError;
    if (loaded.spritesDrawn && !m_renderer->Init(&glError)) problems.push_back(glError);
    if (problems.empty()) problems = std::move(loaded.sceneProblems);
    if (problems.empty()) {
        // A kept theme that cannot be used is made again; the line says why (on the loader's thread).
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
    if (problems.empty() && !m_options.recordPath.empty()) {
        std::string recordError;
        if (!StartRecording(&recordError)) problems.push_back(recordError);
    }
    if (problems.empty()) {
        if (m_recorder) m_recorder->Start();
        m_game = std::make_unique<Game>(m_platform, m_scene);
        problems = m_game->BindScene();
    }
    if (!problems.empty()) {
        *error = JoinProblems(problems);
        return false;
    }
    m_pointer.Attach(m_scene);
    m_servicesScreen.SetTranslate([this](std::string_view text) { return m_game->GetText(text); });
    m_servicesScreen.SetFonts([this](std::string_view role) { return m_game->FontFor(role); });
    m_platform.canvas = CanvasMetrics::For(m_window.PixelWidth(), m_window.PixelHeight());
    m_game->Initialize();
    m_game->OnFirstFrame();
    TraceStartup("game started");
    m_startCounter = SDL_GetPerformanceCounter();
    m_pacer.Start(m_window.VsyncOn(), m_window.RefreshRate());
    return true;
}

void DesktopHost::PointerDown(int finger, Vec2 point) {
    if (m_watching.viewer()) {
        // A watched replay takes the presses, for its controls; nothing reaches the game.
        m_watching.pointer().Press(finger, point, m_watching.viewer()->scene(), m_platform.canvas);
        return;
    }
    m_touches.Down(finger, point);
    m_pointer.Press(finger, point, m_scene, m_platform.canvas);
    if (m_servicesScreen.IsOpen() || finger < 0 || finger >= UiPointer::kMaxFingers) return;
    const Element* button = UiPointer::ButtonAt(point, m_scene, m_platform.canvas);
    m_pressedButtons[static_cast<std::size_t>(finger)] = button;
    if (button == nullptr) return;
    if (m_recorder) m_recorder->Hold(button->name, true);
    m_game->OnButtonPressStart(*button);
}

void DesktopHost::ReleasePressedButton(int finger) {
    if (finger < 0 || finger >= UiPointer::kMaxFingers) return;
    const Element*& button = m_pressedButtons[static_cast<std::size_t>(finger)];
    if (button == nullptr) return;
    if (m_recorder) m_recorder->Hold(button->name, false);
    m_game->OnButtonPressEnd(*button);
    button = nullptr;
}

void DesktopHost::PointerMove(int finger, Vec2 point) {
    if (m_watching.viewer()) return m_watching.pointer().Move(finger, point);
    m_touches.Move(finger, point);
    m_pointer.Move(finger, point);
}

void DesktopHost::PointerUp(int finger, Vec2 point) {
    if (m_watching.viewer())
        return m_watching.pointer().Release(finger, point, m_watching.viewer()->scene(), m_platform.canvas);
    m_touches.Up(finger, point);
    m_pointer.Release(finger, point, m_scene, m_platform.canvas);
    ReleasePressedButton(finger);
}

void DesktopHost::HandleKey(const SDL_KeyboardEvent& event, bool down) {
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    const SDL_Keycode key = event.keysym.sym;
    if (down && event.repeat == 0 && (key == SDLK_F11 || (alt && key == SDLK_RETURN))) {
        m_window.ToggleFullscreen();
        m_platform.canvas = CanvasMetrics::For(m_window.PixelWidth(), m_window.PixelHeight());
        return;
    }
    Key mapped;
    if (!MapKey(key, &mapped)) return;
    const std::uint32_t bit = 1u << static_cast<unsigned>(mapped);
    if (down) {
        if (event.repeat == 0) m_keysDown |= bit;
        m_keysHeld |= bit;
    } else {
        m_keysHeld &= ~bit;
    }
}

void DesktopHost::UpdateAppPause() {
    const bool paused = !m_focused || m_minimized;
    if (paused == m_appPaused) return;
    m_appPaused = paused;
    if (paused) {
        m_touches.CancelAll();
        m_pointer.CancelAll();
        for (int finger = 0; finger < UiPointer::kMaxFingers; ++finger) ReleasePressedButton(finger);
        m_fingers.Clear();
        m_keysHeld = 0;
    }
    if (m_hooks != nullptr) m_hooks->OnAppPause(paused);
    if (paused && m_watching.viewer() && !m_watching.viewer()->game().m_watchingPaused)
        m_watching.viewer()->Press("OnWatchingPausePressed");
    if (m_recorder) m_recorder->AppPause(paused);
    m_rounds->BeforeStep(*m_game);
    m_game->OnAppPause(paused);
    m_rounds->AfterAppPause(*m_game, paused);
}

void DesktopHost::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_focused = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_focused = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimized = false;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            HoverPointer().Hover({}, false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            m_window.UpdateSize();
            m_platform.canvas = CanvasMetrics::For(m_window.PixelWidth(), m_window.PixelHeight());
            break;
        case SDL_WINDOWEVENT_CLOSE:
            m_quit = true;
            break;
        default:
            break;
    }
    UpdateAppPause();
}

void DesktopHost::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key, true);
            break;
        case SDL_KEYUP:
            HandleKey(event.key, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                PointerDown(kMouseFinger,
                            m_window.ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                PointerUp(kMouseFinger,
                          m_window.ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const Vec2 p =
                    m_window.ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
                HoverPointer().Hover(p, true);
                if ((event.motion.state & SDL_BUTTON_LMASK) != 0) PointerMove(kMouseFinger, p);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch fingers follow the mouse's finger 0.
            const SDL_FingerID id = event.tfinger.fingerId;
            const int finger = event.type == SDL_FINGERDOWN ? m_fingers.Down(id)
                               : event.type == SDL_FINGERUP ? m_fingers.Up(id)
                                                            : m_fingers.Held(id);
            if (finger < 0) break;
            const Vec2 p = m_window.NormalisedToPixels(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERDOWN) PointerDown(finger, p);
            if (event.type == SDL_FINGERMOTION) PointerMove(finger, p);
            if (event.type == SDL_FINGERUP) PointerUp(finger, p);
            break;
        }
        default:
            break;
    }
}

// The recording sits between the mixer and the game, so a replay hears what this run heard, and it
// notes everything the game is handed from outside before the game acts on it.
bool DesktopHost::StartRecording(std::string* error) {
    m_recordFile = std::make_unique<ReplacedFile>(m_options.recordPath);
    if (!m_recordFile->IsOpen()) {
        *error = m_options.recordPath + ": cannot be written";
        return false;
    }
    m_journal->SetRecording(true);
    m_recorder = std::make_unique<Recorder>(m_recordFile->Stream());
    m_gameServices.SetRecorder(m_recorder.get());
    m_recorder->SetAudioJournal(m_journal.get());
    m_recorder->Seed(m_seed);
    m_recorder->SystemLanguage(m_textResources.SystemLanguage());
    m_recorder->Screen(m_window.PixelWidth(), m_window.PixelHeight());
    for (const auto& [key, value] : m_preferences.Values()) {
        if (const int* i = std::get_if<int>(&value)) {
            m_recorder->Pref(key, *i);
        } else {
            m_recorder->Pref(key, std::get<float>(value));
        }
    }
    return true;
}

void DesktopHost::CallHandler(std::string_view handler) {
    if (m_hooks != nullptr) m_hooks->OnHandler(handler);
    if (m_recorder) m_recorder->Press(handler);
    m_rounds->BeforeStep(*m_game);
    m_game->CallHandler(handler);
    m_rounds->AfterPress(*m_game, handler);
}

// "last-N.zrp" for the round just played on stage N, and "best-N.zrp" when it set the record.
void DesktopHost::KeepRoundReplay(const std::vector<std::uint8_t>& replay) {
    const auto stage = static_cast<std::size_t>(m_game->m_difficulty);
    const std::string_view bytes(reinterpret_cast<const char*>(replay.data()), replay.size());
    const std::string suffix = std::to_string(stage) + ".zrp";
    std::string error;
    if (!m_replays.Write("last-" + suffix, bytes, &error))
        std::fprintf(stderr, "zorblent: keeping the round's replay: %s\n", error.c_str());
    if (m_game->m_bestTime[stage] == m_game->m_lastTime && !m_replays.Write("best-" + suffix, bytes, &error))
        std::fprintf(stderr, "zorblent: keeping the best round's replay: %s\n", error.c_str());
}

bool DesktopHost::HasBestRound(int stage) {
    std::string bytes;
    return m_replays.Read("best-" + std::to_string(stage) + ".zrp", &bytes);
}

void DesktopHost::WatchBestRound(int stage) {
    m_bestRoundAsked = stage;
}

bool DesktopHost::WatchReplay(std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* error) {
    return m_watching.Start(m_options.assetDir, m_fonts, *m_mixer, replay, std::move(onLeft), error);
}

void DesktopHost::WatchFrame(const FrameInput& input) {
    if (!m_watching.Frame(input, *m_game, m_pointer, *m_renderer, m_platform.canvas, m_window.PixelWidth(),
                          m_window.PixelHeight()))
        m_renderer->Render(m_scene, m_platform.canvas, &m_pointer, m_window.PixelWidth(), m_window.PixelHeight());
}

void DesktopHost::CallClickedHandlers() {
    for (const Element* clicked : m_pointer.TakeClicks()) {
        // The client's own screen takes every press while it is open; its back button closes it.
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

void DesktopHost::DeliverAnswers() {
    if (m_online)
        m_online->Pump(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    m_answers.Drain();
}

GameServices& DesktopHost::ChooseGameServices() {
    const std::string address = m_options.scoreServer.empty() ? m_settings.scoreServer : m_options.scoreServer;
    if (address.empty()) return m_localServices;
    std::string error;
    if (!IsWebAddress(address) || !HttplibTransport::Usable(address, &error)) {
        std::fprintf(stderr, "zorblent: score server: %s; the scores stay on this device\n",
                     error.empty() ? ("\"" + address + "\" is not a web address").c_str() : error.c_str());
        return m_localServices;
    }
    m_transport = std::make_unique<HttplibTransport>(address);
    OnlineOptions online;
    online.playerName = SystemUserName();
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

ServicesScreenModel& DesktopHost::ScreenModel() {
    if (m_online) return *m_online;
    return m_localServices;
}

// Asked between frames after the round ended, once KeepRoundReplay has kept it; a best time
// reported again at sign-in is the best round's.
std::string DesktopHost::KeptReplay(int stage, std::int64_t score) {
    const bool lastRound =
        m_game && static_cast<int>(m_game->m_difficulty) == stage &&
        static_cast<std::int64_t>(m_game->m_lastTime * m_game->m_leaderboardScoreMultiplier) == score;
    std::string bytes;
    if (!m_replays.Read((lastRound ? "last-" : "best-") + std::to_string(stage) + ".zrp", &bytes)) bytes.clear();
    return bytes;
}

// The frame just drawn is what the game asked to capture (it hid its buttons for it). The answer
// comes at once, so the game's share is over by the end of the frame it captured.
void DesktopHost::AnswerCaptures() {
    for (SdlApp::Capture& capture : m_app.TakeCaptures()) {
        RgbImage image;
        std::string error;
        bool written = m_renderer->Capture(&image);
        if (!written) error = "the frame could not be read back";
        if (written) written = WritePng(image, capture.path, &error);
        if (!written) std::fprintf(stderr, "zorblent: screenshot: %s\n", error.c_str());
        capture.done(written);
    }
}

FrameInput DesktopHost::BuildInput() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    FrameInput input;
    m_clock.Stamp(static_cast<double>(now - m_startCounter) / frequency, input);
    input.screenWidth = m_window.PixelWidth();
    input.screenHeight = m_window.PixelHeight();
    input.keysHeld = m_keysHeld;
    input.keysDown = m_keysDown;
    m_keysDown = 0;
    m_touches.Fill(input);
    return input;
}

void DesktopHost::Frame() {
    if (m_audioOpening.valid()) TakeOpenedAudio();
    m_opener.Reap();
    DeliverAnswers();
    if (m_bestRoundAsked) {
        const std::string name = "best-" + std::to_string(*m_bestRoundAsked) + ".zrp";
        m_bestRoundAsked.reset();
        std::string bytes, error;
        if (!m_replays.Read(name, &bytes)) error = "it cannot be read";
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (error.empty()) WatchReplay(std::span(data, bytes.size()), nullptr, &error);
        if (!error.empty())
            std::fprintf(stderr, "zorblent: the best round %s cannot be watched: %s\n", name.c_str(), error.c_str());
    }
    if (m_watching.viewer()) {
        WatchFrame(BuildInput());
        FinishFrame(0.0, 0.0);
        return;
    }
    CallClickedHandlers();
    FrameInput input = BuildInput();
    if (m_servicesScreen.IsOpen()) {
        // The game sees nothing of what is meant for the screen over it; Escape closes that screen.
        if (input.KeyDown(Key::Escape)) ScreenModel().CloseScreen();
        input.keysHeld = input.keysDown = 0;
        input.touchCount = 0;
    }
    m_platform.canvas = CanvasMetrics::For(input.screenWidth, input.screenHeight);
    const double t0 = ThreadCpuSeconds();
    if (m_recorder) m_recorder->Frame(input);
    m_rounds->BeforeStep(*m_game);
    m_time.BeginFrame(input);
    m_game->Tick();
    m_rounds->AfterFrame(*m_game, input);
    const double t1 = ThreadCpuSeconds();
    if (m_hooks != nullptr) m_hooks->AfterTick(*this, input);
    m_servicesScreen.Update(ScreenModel());
    m_pointer.Update(input.unscaledDeltaTime, m_scene, m_platform.canvas);
    m_renderer->Render(m_scene, m_platform.canvas, &m_pointer, m_window.PixelWidth(), m_window.PixelHeight());
    const double t2 = ThreadCpuSeconds();
    FinishFrame(t1 - t0, t2 - t1);
}

// Everything after drawing: the captures, the hooks, the swap and the frame's counts.
void DesktopHost::FinishFrame(double tickSeconds, double renderSeconds) {
    AnswerCaptures();
    if (m_hooks != nullptr) m_hooks->AfterRender(*this);
    const double t3 = ThreadCpuSeconds();
    m_window.Swap();
    const double t4 = ThreadCpuSeconds();
    m_tickSeconds = tickSeconds;
    // The swap is the renderer's too: a software driver finishes drawing the frame in it.
    m_renderSeconds = renderSeconds + (t4 - t3);
    ++m_frames;
    if (m_hooks != nullptr) m_hooks->AfterFrame(*this);
    if (m_frames == 1) FinishStart();
}

void DesktopHost::FinishStart() {
    TraceStartup("first frame shown");
    std::string error;
    if (!m_renderer->FinishStart(&error)) {
        m_lateStartError = error + "\n";
        m_quit = true;
    }
    TraceStartup("renderer finished");
    BeginOpeningAudio();
}

void DesktopHost::BeginOpeningAudio() {
    m_audioOpening = std::async(std::launch::async, [this] { return OpenDesktopAudio(*m_mixer, m_audioNote); });
}

void DesktopHost::TakeOpenedAudio() {
    if (m_audioOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    m_audioDevice = m_audioOpening.get();
    m_app.Log(m_audioNote);
    TraceStartup("audio device open");
}

void DesktopHost::RenderAgain() {
    m_renderer->Render(ShownScene(), m_platform.canvas, &HoverPointer(), m_window.PixelWidth(), m_window.PixelHeight());
}

void DesktopHost::Run(HostHooks* hooks) {
    m_hooks = hooks;
    SDL_Event event;
    while (!m_quit && !m_app.QuitRequested()) {
        if (m_hooks != nullptr) m_hooks->BeforeFrame(*this);
        while (SDL_PollEvent(&event)) HandleEvent(event);
        if (m_quit) break;
        if (m_minimized) {
            // Nothing is seen: wait for the window to come back instead of spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        Frame();
        if (m_pacing) m_pacer.EndFrame(m_time.TargetFrameRate());
    }
    if (!m_preferences.Flush())
        std::fprintf(stderr, "zorblent: the saved progress could not be written: %s\n",
                     m_preferences.LastError().c_str());
    if (m_recorder) {
        m_recorder->Finish();
        std::string error;
        if (!m_recorder->Good() || !m_recordFile->Commit(&error))
            std::fprintf(stderr, "zorblent: the recording %s could not be written %s\n", m_options.recordPath.c_str(),
                         error.c_str());
    }
    if (!m_options.fieldsPath.empty() && m_game) WriteFields();
    m_hooks = nullptr;
}

// The state the run ended in, as zorblent-sim's dump prints it, so a replay can be compared with it.
void DesktopHost::WriteFields() {
    std::ofstream out(m_options.fieldsPath, std::ios::binary | std::ios::trunc);
    out << ReadAllFields(*m_game).dump() << "\n";
    if (!out) std::fprintf(stderr, "zorblent: the fields could not be written to %s\n", m_options.fieldsPath.c_str());
}

}  // namespace zorblent
