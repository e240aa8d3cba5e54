/*
 * Rebuilds the moment a recorded round began and then runs its steps one at a time through a real
 * game. Enter makes a fresh set of parts, each resting on the ones before: saved values, silent
 * audio, the journal over it, the services, the platform, the scene and the game. Play then hands
 * the game one recorded step while the journal answers audio questions from the replay, and the
 * journal's verdict becomes the step's result. Play needs an Enter that returned true, because it
 * uses the game, journal and platform made there.
 */
#include "replay/RoundPlayer.h"

#include "engine/scene/SceneLoader.h"
#include "game/Game.h"

namespace zorblent {

// Every source the scene names exists and is silent: stopped, at 0, its clip loaded. Within the
// round the journal answers from the replay instead.
class RoundPlayer::SilentSources final : public Audio {
public:
    // With `present` false every lookup gives null, which matches a round recorded while the game
    // had no current music source.
    explicit SilentSources(bool present) : m_present(present) {}
    // A source is made the first time its name is asked for, and later lookups of that name return
    // the same object. The vector holds pointers, so sources already handed out keep their address
    // as it grows.
    AudioSource* FindSource(std::string_view name) override {
        if (!m_present) return nullptr;
        for (const auto& s : m_sources)
            if (s->name == name) return s.get();
        m_sources.push_back(std::make_unique<Source>(std::string(name)));
        return m_sources.back().get();
    }

private:
    class Clip final : public AudioClip {
    public:
        float Length() const override { return 0.0f; }
        AudioDataLoadState LoadState() const override { return AudioDataLoadState::Loaded; }
        void LoadAudioData() override {}
        void UnloadAudioData() override {}
    };
    class Source final : public AudioSource {
    public:
        explicit Source(std::string n) : name(std::move(n)) {}
        AudioClip* Clip() override { return &clip; }
        void Play() override {}
        void Stop() override {}
        void Pause() override {}
        void UnPause() override {}
        // Play leaves no trace here, so a source still reports itself stopped right after being
        // started.
        bool IsPlaying() const override { return false; }
        float Time() const override { return 0.0f; }
        void SetTime(float) override {}
        float Pitch() const override { return 1.0f; }
        void SetPitch(float) override {}
        std::string name;
        // Held inside the source, so the pointer Clip() returns lives as long as the source does.
        SilentSources::Clip clip;
    };
    bool m_present;
    std::vector<std::unique_ptr<Source>> m_sources;
};

// The services a round may call on, answering nothing and sending nothing: a replayed round is
// reported to no one, and nothing it asks of them changes its outcome.
// The round's rules never measure text: fitting texts to their boxes only changes how they look.
class RoundPlayer::NullServices final : public App,
                                        public Analytics,
                                        public GameServices,
                                        public ShareSheet,
                                        public Fonts {
public:
    // Used for every font lookup when the player was given no fonts: each name comes back as null.
    const Font* Find(std::string_view) const override { return nullptr; }
    void OpenURL(std::string_view) override {}
    void Quit() override {}
    std::string PersistentDataPath() const override { return {}; }
    // The callback is dropped here, as in the sign-in, score and profile calls below, so no
    // completion ever reaches the game during a replay.
    void CaptureFrame(std::string_view, std::function<void(bool)>) override {}
    void Log(std::string_view) override {}
    void CustomEvent(std::string_view, std::span<const AnalyticsParam>) override {}
    void Activate(bool) override {}
    void Authenticate(SignInDone) override {}
    bool IsAuthenticated() const override { return false; }
    void ReportScore(std::int64_t, std::string_view, Done) override {}
    void ReportProgress(std::string_view, double, Done) override {}
    void LoadScores(std::string_view, const ScoresRequest&, ScoresDone) override {}
    void LoadUsers(std::span<const std::string>, ProfilesDone) override {}
    void ShowLeaderboard(std::string_view) override {}
    void ShowAchievements() override {}
    void Share(std::string_view, std::string_view, std::string_view, std::string_view) override {}
};

RoundPlayer::RoundPlayer(ReplayAssets& assets, const Fonts* fonts) : m_assets(assets), m_fonts(fonts) {}

RoundPlayer::~RoundPlayer() {
    m_game.reset();  // before the sources it holds
}

// Can be called again for another replay: the old game goes first, because it was built on the
// platform and scene that are replaced below.
bool RoundPlayer::Enter(const RoundReplay& replay, bool drawsField, std::string* error) {
    m_game.reset();
    // Keys left from an earlier replay would otherwise show through, since a recording lists only
    // the keys that existed when its round began.
    m_preferences.Clear();
    for (const ReplayPref& p : replay.prefs) {
        if (p.isFloat) {
            m_preferences.SetFloat(p.key, p.floatValue);
        } else {
            m_preferences.SetInt(p.key, p.intValue);
        }
    }
    m_time = Time();
    m_sources = std::make_unique<SilentSources>(replay.start.audioSources);
    m_journal = std::make_unique<AudioJournal>(*m_sources);
    m_services = std::make_unique<NullServices>();
    // The one services object fills four service slots, and the fonts slot too when no fonts were
    // given. The canvas size is only a starting value that Play replaces once a frame was recorded
    // with another.
    m_platform = std::make_unique<Platform>(
        Platform{m_time, m_random, m_preferences, *m_journal, *m_services, *m_services, *m_services, *m_services,
                 m_assets, m_fonts != nullptr ? *m_fonts : *m_services, m_settings, CanvasMetrics::For(1080, 1920)});
    m_scene = std::make_unique<Scene>();
    SceneLoadOptions loadOptions;
    loadOptions.isHandlerName = &Game::IsHandlerName;
    std::vector<std::string> problems = LoadScene(m_assets.SceneText(), m_assets.ScenePath(), loadOptions, *m_scene);
    // The scene is bound only if it loaded without problems; either way the first problem found is
    // the one reported.
    if (problems.empty()) {
        m_game = std::make_unique<Game>(*m_platform, *m_scene);
        problems = m_game->BindScene();
    }
    if (!problems.empty()) {
        *error = "the game cannot start: " + problems.front();
        m_game.reset();
        return false;
    }
    Game& game = *m_game;
    game.m_drawsField = drawsField;
    game.Initialize();
    game.OnFirstFrame();
    game.m_scheduler.Clear();  // the splash's staged language load: the language is loaded already
    game.SetGameState(GameState::StageSelect);
    game.SetDifficulty(static_cast<Difficulty>(replay.start.stage));
    // The recorded start values go in after the set-up calls above, so nothing those calls set can
    // replace them.
    game.m_musicCurrentStartSeekTime = replay.start.musicStartSeek;
    m_time.SetFrameClock(replay.start.frameClock);
    game.m_coinsInterpolated = replay.start.coinsShown;
    game.m_coinBounceTime = replay.start.coinBounceTime;
    // Set last before the round is entered: whatever the set-up drew from the generator is
    // overwritten, and the round's first draw comes from the recorded state.
    if (!m_random.SetState(replay.start.randomState)) {
        *error = "the replay's random generator state is impossible";
        return false;
    }
    // This change of state is the step RoundCapture leaves out of the recording, so the first step
    // given to Play is the one that followed it.
    game.SetGameState(replay.start.throughTutorial ? GameState::Tutorial : GameState::Playing);
    return true;
}

bool RoundPlayer::Play(const RoundReplay& replay, const ReplayStep& step, std::string* error) {
    Game& game = *m_game;
    // Pinned before the step runs, so that the questions the step asks meet its own recorded
    // answers.
    m_journal->Pin(replay.AnswersOf(step));
    switch (step.kind) {
        case ReplayStepKind::Frame: {
            const FrameInput& input = step.input;
            CanvasMetrics& canvas = m_platform->canvas;
            const SafeArea safe{input.safeLeft, input.safeRight, input.safeTop, input.safeBottom};
            // The canvas is rebuilt only when the size or an inset differs from the last frame's.
            // A first frame of 1440 by 2560 replaces the initial 1080 by 1920, and later frames of
            // that size skip this. It comes before Tick, so the frame runs with its own
            // measurements.
            if (canvas.screenWidth != input.screenWidth || canvas.screenHeight != input.screenHeight ||
                canvas.safeArea.left != safe.left || canvas.safeArea.right != safe.right ||
                canvas.safeArea.top != safe.top || canvas.safeArea.bottom != safe.bottom) {
                canvas = CanvasMetrics::For(input.screenWidth, input.screenHeight, safe);
            }
            // The clock must take the frame's input before Tick, or the game would run on the
            // previous frame's time.
            m_time.BeginFrame(input);
            game.Tick();
            break;
        }
        case ReplayStepKind::Press:
            if (!game.CallHandler(step.handler)) {
                // The journal is released on this path too. Unpin may write its own reason into
                // `error`, so the missing handler is written after it and is what the caller
                // reads.
                m_journal->Unpin(error);
                *error = "the replay presses '" + step.handler + "', which the game does not have";
                return false;
            }
            break;
        case ReplayStepKind::AppPause:
        case ReplayStepKind::AppResume:
            game.OnAppPause(step.kind == ReplayStepKind::AppPause);
            break;
    }
    // A step that ran to its end can still fail here, when its audio questions were not the
    // recorded ones.
    return m_journal->Unpin(error);
}

}  // namespace zorblent
