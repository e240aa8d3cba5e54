#include "hosts/desktop/DesktopHost.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <utility>

#include "devtools/FieldTable.h"
#include "engine/base/TextFile.h"
#include "engine/services/SettingsFile.h"
#include "game/progress/SavedValueRules.h"
#include "hosts/desktop/CurlModule.h"
#include "hosts/desktop/LaunchClock.h"
#include "hosts/desktop/SdlAudioDevice.h"
#include "platform/Log.h"
#include "session/RecordingStart.h"

namespace zorblent {

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DesktopHost::DesktopHost(DesktopOptions options)
    : m_options(std::move(options)),
      m_seed(m_options.seed != 0 ? m_options.seed : static_cast<int>(std::time(nullptr) & 0x7FFFFFFF)),
      m_random(m_seed),
      m_preferences(DesktopDataFolder() + "/progress.txt", &SavedValueProblem),
      m_opener(m_options.openExternally),
      m_app(m_opener, m_window),
      m_settingsProblems(LoadSettingsFile(m_options.assetDir + "/settings.json", &m_settings)),
      m_analytics(DesktopDataFolder() + "/analytics.jsonl"),
      m_localServices(DesktopDataFolder() + "/services.txt", m_answers, m_settings, DesktopUserName()),
      m_onlineStore(DesktopDataFolder() + "/online", FileAccess::OwnerOnly),
      m_replays(DesktopDataFolder() + "/replays"),
      m_musicCache(DesktopDataFolder() + "/music-cache"),
      m_session(*this, m_platform, m_audio, m_answers, m_localServices, m_keptRounds, m_options.assetDir,
                FrameInput::kMaxTouches - 1),
      m_gameServices(
          m_session.ChooseServices(OpenScoreServer<CurlModule>(m_options.scoreServer.empty() ? m_settings.scoreServer
                                                                                             : m_options.scoreServer),
                                   m_onlineStore, m_settings, DesktopUserName()),
          m_settings),
      m_shareSheet(m_opener),
      m_textResources(m_options.assetDir),
      m_platform{m_time,         m_random,     m_preferences,   m_audio, m_app,      m_serverAnalytics,
                 m_gameServices, m_shareSheet, m_textResources, m_fonts, m_settings, CanvasMetrics::For(1080, 1920)} {
    m_textResources.SetSystemLanguage(DesktopSystemLanguage());
    m_serverAnalytics.SetOffBySettings(m_options.analyticsOff || m_settings.analyticsOff);
    m_serverAnalytics.UseServer(m_session.services().online(), &m_onlineStore);
}

DesktopHost::~DesktopHost() {
    // The loading thread fills members that are about to go.
    if (m_loading.valid()) m_loading.wait();
    m_session.End();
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
    loaded.servicesProblems = m_session.services().Load();
    loaded.problems = m_fonts.LoadFolder(m_options.fontDir);
    const std::string path = m_options.assetDir + "/" + m_options.sceneFile;
    std::string text, readError;
    if (!ReadTextFile(path, &text, &readError)) {
        loaded.problems.push_back(readError);
    } else {
        for (std::string& p : m_session.LoadScene(text, path)) loaded.problems.push_back(std::move(p));
    }
    m_renderer = std::make_unique<Renderer>(m_fonts);
    std::string spriteError;
    loaded.spritesDrawn = m_renderer->Prepare(&spriteError);
    if (!loaded.spritesDrawn) loaded.problems.push_back(spriteError);
    m_fonts.DropLoadedPages();
    TraceStartup("(loading thread) scene and sprites loaded");
    if (loaded.problems.empty()) loaded.sceneProblems = m_renderer->CheckScene(m_session.scene());
    return loaded;
}

bool DesktopHost::Start(std::string* error) {
    BeginLoading();
    if (!m_window.Open(m_options.window, error)) return false;
    Loaded loaded = m_loading.get();
    // A damaged progress file is reported and read as far as it goes; the game starts regardless.
    GameSession::LogProblems("saved progress", loaded.progressProblems);
    // So are a damaged services file (kept aside as it is next written) and broken build settings
    // (the setting is left out: a link opens nothing).
    GameSession::LogProblems("game services", loaded.servicesProblems);
    if (!loaded.servicesProblems.empty())
        LogWarning("game services", "the damaged file is kept as " + m_localServices.Path() + ".damaged-N");
    GameSession::LogProblems("settings", m_settingsProblems);
    std::vector<std::string> problems = std::move(loaded.problems);
    std::string glError;
    if (loaded.spritesDrawn && !m_renderer->Init(&glError)) problems.push_back(glError);
    if (problems.empty()) problems = std::move(loaded.sceneProblems);
    if (problems.empty()) problems = m_session.StartSound(m_musicCache);
    if (problems.empty() && !m_options.recordPath.empty()) {
        std::string recordError;
        if (!StartRecording(&recordError)) problems.push_back(recordError);
    }
    if (problems.empty()) problems = m_session.CreateGame();
    if (!problems.empty()) {
        *error = GameSession::JoinProblems(problems);
        return false;
    }
    m_platform.canvas = CanvasMetrics::For(m_window.PixelWidth(), m_window.PixelHeight());
    m_session.Begin(*m_renderer);
    TraceStartup("game started");
    m_startCounter = SDL_GetPerformanceCounter();
    m_pacer.Start(m_window.VsyncOn(), m_window.RefreshRate());
    return true;
}

// The recording sits between the mixer and the game, so a replay hears what this run heard, and it
// notes everything the game is handed from outside before the game acts on it.
bool DesktopHost::StartRecording(std::string* error) {
    m_recordFile = std::make_unique<ReplacedFile>(m_options.recordPath);
    if (!m_recordFile->IsOpen()) {
        *error = m_options.recordPath + ": cannot be written";
        return false;
    }
    m_session.journal().SetRecording(true);
    m_recorder = std::make_unique<Recorder>(m_recordFile->Stream());
    m_gameServices.SetRecorder(m_recorder.get());
    m_session.steps().SetRecorder(m_recorder.get());
    m_recorder->SetAudioJournal(&m_session.journal());
    BeginRecording(*m_recorder, m_seed, m_textResources.SystemLanguage(), m_window.PixelWidth(), m_window.PixelHeight(),
                   m_preferences);
    return true;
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
        if (!written) LogWarning("screenshot", error);
        capture.done(written);
    }
}

void DesktopHost::StampInput(FrameInput& input) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    m_clock.Stamp(static_cast<double>(now - m_startCounter) / frequency, input);
    input.screenWidth = m_window.PixelWidth();
    input.screenHeight = m_window.PixelHeight();
    m_platform.canvas = CanvasMetrics::For(input.screenWidth, input.screenHeight);
}

void DesktopHost::GameStepBegins() {
    m_tickStart = ThreadCpuSeconds();
}

void DesktopHost::GameStepEnded() {
    m_tickEnd = ThreadCpuSeconds();
}

void DesktopHost::Frame() {
    if (m_audioOpening.valid()) TakeOpenedAudio();
    m_opener.Reap();
    const bool played = m_session.Frame(SteadySeconds());
    // Between frames: the analytics batch that is due goes to the score server.
    m_serverAnalytics.Pump(SteadySeconds());
    if (!played) return FinishFrame(0.0, 0.0);
    FinishFrame(m_tickEnd - m_tickStart, ThreadCpuSeconds() - m_tickEnd);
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
        m_input.AskQuit();
    }
    TraceStartup("renderer finished");
    // The pads after the first frame, off the way to it: the layer looks through every device.
    if (std::string why; !m_gamepads.Start(&why)) LogWarning("gamepads", why);
    // The audio device opens on a thread of its own; until then the mixer has no clock and renders
    // nothing, so every voice stays where it was started.
    m_audioOpening =
        std::async(std::launch::async, [this] { return OpenDesktopAudio(m_session.mixer(), m_audioNote); });
}

void DesktopHost::TakeOpenedAudio() {
    if (m_audioOpening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    m_audioDevice = m_audioOpening.get();
    m_app.Log(m_audioNote);
    TraceStartup("audio device open");
}

void DesktopHost::RenderAgain() {
    m_session.HideRoundControls(true);
    m_renderer->Render(m_session.ShownScene(), m_platform.canvas, &m_session.ShownPointer(), m_window.PixelWidth(),
                       m_window.PixelHeight());
    m_session.HideRoundControls(false);
}

void DesktopHost::HandleEvent(const SDL_Event& event) {
    m_gamepads.Handle(event);
    if (m_input.Handle(event)) m_platform.canvas = CanvasMetrics::For(m_window.PixelWidth(), m_window.PixelHeight());
}

void DesktopHost::Run(HostHooks* hooks) {
    m_hooks = hooks;
    SDL_Event event;
    while (!m_input.QuitAsked() && !m_app.QuitRequested()) {
        if (m_hooks != nullptr) m_hooks->BeforeFrame(*this);
        while (SDL_PollEvent(&event)) HandleEvent(event);
        if (m_input.QuitAsked()) break;
        if (m_input.Minimized()) {
            // Nothing is seen: wait for the window to come back instead of spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        Frame();
        if (m_pacing) m_pacer.WaitForFrame(m_time.TargetFrameRate(), [this](const SDL_Event& e) { HandleEvent(e); });
    }
    if (!m_preferences.Flush()) LogError("saved progress", "could not be written: " + m_preferences.LastError());
    if (m_recorder) {
        m_recorder->Finish();
        std::string error;
        if (!m_recorder->Good() || !m_recordFile->Commit(&error))
            LogError("recording", m_options.recordPath + " could not be written " + error);
    }
    if (!m_options.fieldsPath.empty() && m_session.Started()) WriteFields();
    m_hooks = nullptr;
}

// The state the run ended in, as zorblent-sim's dump prints it, so a replay can be compared with it.
void DesktopHost::WriteFields() {
    std::ofstream out(m_options.fieldsPath, std::ios::binary | std::ios::trunc);
    out << ReadAllFields(m_session.game()).dump() << "\n";
    if (!out) LogError("fields", "could not be written to " + m_options.fieldsPath);
}

}  // namespace zorblent
