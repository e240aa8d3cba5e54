/*
 * Steps a Game through frames without a window, on input scripted by a caller or taken from a
 * recording. Start checks the settings, loads the scene and sets up sound before it builds the
 * game. Both Frame overloads end in Feed, which delivers queued answers, records the snapshot,
 * advances the sound and ticks the game, in that order. Touches and keys set between frames wait
 * in shared held state until BuildInput turns them into the next snapshot. Service answers go to
 * the recorder before they are delivered, which keeps the recording in the order of the run.
 */
#include "hosts/headless/HeadlessHost.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"
#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/audio/synth/SynthRecipes.h"
#include "engine/base/TextFile.h"
#include "engine/replay/ServiceAnswerWords.h"
#include "engine/scene/SceneLoader.h"
#include "session/RecordingStart.h"

namespace zorblent {

// m_world is built from m_options, not from the moved-from parameter, so m_options has to stay
// declared before m_world.
HeadlessHost::HeadlessHost(HeadlessOptions options)
    : m_options(std::move(options)), m_world(m_options.assetDir, m_options.seed, m_options.audio, m_options.services) {
    m_touches.reserve(FrameInput::kMaxTouches);
    m_world.platform.canvas = CanvasMetrics::For(m_options.screenWidth, m_options.screenHeight);
    if (!m_options.ticketId.empty()) {
        // The held flag lives inside the closure: the first call returns the ticket and clears it,
        // and later calls return nothing, whatever number they pass.
        m_rounds.takeTicket = [this, held = true](int) mutable -> std::optional<HeldTicket> {
            if (!held) return std::nullopt;
            held = false;
            return HeldTicket{m_options.ticketId, m_options.ticketSeed};
        };
    }
}

// Each step runs only while the problem list is empty, so the first step that fails decides what
// is reported. On failure the game is dropped and error, if given, holds one problem per line.
bool HeadlessHost::Start(std::string* error) {
    const std::string path = m_options.assetDir + "/" + m_options.sceneFile;
    std::string text, readError;
    std::vector<std::string> problems = m_world.settingsProblems;
    // These problems are kept apart from the list that stops the start: a local services file with
    // faults is reported through ServicesProblems and the game still runs.
    if (m_world.localServices) m_servicesProblems = m_world.localServices->Load();
    if (!problems.empty()) {
        // The build's settings are broken: nothing else is worth loading.
    } else if (!ReadTextFile(path, &text, &readError)) {
        problems.push_back(readError);
    } else {
        SceneLoadOptions loadOptions;
        loadOptions.isHandlerName = &Game::IsHandlerName;
        problems = LoadScene(text, path, loadOptions, m_scene);
    }
    if (problems.empty()) problems = StartSound();
    if (problems.empty()) {
        // Measured again because SetScreen may have changed the size since the constructor ran.
        m_world.platform.canvas = CanvasMetrics::For(m_options.screenWidth, m_options.screenHeight);
        m_world.platform.roundSeeds = &m_rounds;
        // Written before the game exists, so the recorded preferences are those from before the
        // game could change them.
        RecordSetUp();
        m_game = std::make_unique<Game>(m_world.platform, m_scene);
        m_steps.SetGame(m_game.get());
        problems = m_game->BindScene();
    }
    if (!problems.empty()) {
        if (error != nullptr) {
            error->clear();
            for (const std::string& p : problems) *error += p + "\n";
        }
        m_game.reset();
        return false;
    }
    m_game->Initialize();
    m_game->OnFirstFrame();
    return true;
}

HeadlessHost::~HeadlessHost() {
    SetRecorder(nullptr);
    // The mixer and its device are declared after m_game, so by default they would be destroyed
    // first and leave the game with dead sources.
    m_game.reset();  // before the sources it holds
}

// An empty result means no problem, which includes having nothing to do: either no sound was asked
// for, or the caller's own audio was already handed to the platform by its constructor.
std::vector<std::string> HeadlessHost::StartSound() {
    if (m_options.audio != nullptr || m_options.sound == HeadlessSound::None) return {};
    const ClipRecipeLookup recipes =
        m_options.sound == HeadlessSound::Synthesised ? ClipRecipeLookup(&SynthClipRecipe) : &SilentClipRecipe;
    // Clips are made when asked, not in the background, so every run loads them at the same frame.
    m_mixer = std::make_unique<Mixer>(m_scene.sounds, recipes, LoadMode::Immediate);
    // Returning here leaves the platform without this mixer and creates no device; Start then
    // fails with the mixer's problems.
    if (!m_mixer->Problems().empty()) return m_mixer->Problems();
    m_audioDevice = std::make_unique<SimulatedAudioDevice>(*m_mixer);
    m_world.UseAudio(*m_mixer);
    return {};
}

// The old recorder is finished while the audio journal is still attached, since its last line
// needs it, and is detached afterwards. Passing null does just that and leaves the run unrecorded.
void HeadlessHost::SetRecorder(Recorder* recorder) {
    if (m_recorder != nullptr) {
        m_recorder->Finish();
        m_recorder->SetAudioJournal(nullptr);
        m_world.journal.SetRecording(false);
    }
    m_recorder = recorder;
    m_steps.SetRecorder(recorder);
    if (m_recorder != nullptr) m_recorder->SetAudioJournal(&m_world.journal);
    if (m_world.recordedLocalServices) m_world.recordedLocalServices->SetRecorder(m_recorder);
}

void HeadlessHost::RecordSetUp() {
    if (m_recorder == nullptr) return;
    BeginRecording(*m_recorder, m_options.seed, m_world.textResources.SystemLanguage(), m_options.screenWidth,
                   m_options.screenHeight, m_world.preferences);
}

// Builds a scripted snapshot and uses up what lasts a single frame: the keys just pressed and each
// touch's began and moved flags. Calling it twice for one frame would lose those events.
FrameInput HeadlessHost::BuildInput(float unscaledDelta) {
    FrameInput input;
    // Rounded before it is added, so real time stays the sum of the deltas the game is given.
    unscaledDelta = NearestOnFrameClockGrid(unscaledDelta);
    m_realTime += static_cast<double>(unscaledDelta);
    input.unscaledDeltaTime = unscaledDelta;
    input.realTimeSinceStartup = m_realTime;
    // Milliseconds: a real time of 2.5 seconds gives 2500. The 32-bit count wraps after about 49.7
    // days.
    input.tickCount = static_cast<std::uint32_t>(std::llround(m_realTime * 1000.0));
    input.screenWidth = m_options.screenWidth;
    input.screenHeight = m_options.screenHeight;
    input.keysHeld = m_keysHeld;
    input.keysDown = m_keysDown;
    m_keysDown = 0;
    for (HeldTouch& h : m_touches) {
        Touch t = h.touch;
        // Ended is tested first, so a finger put down and lifted between the same two frames
        // appears once, as Ended, without a Began.
        if (h.ended) {
            t.phase = TouchPhase::Ended;
        } else if (h.began) {
            t.phase = TouchPhase::Began;
        } else {
            t.phase = h.moved ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        input.AddTouch(t);
        h.began = false;
        h.moved = false;
    }
    // Ended touches are removed only now that the snapshot has carried their last phase.
    std::erase_if(m_touches, [](const HeldTouch& h) { return h.ended; });
    return input;
}

void HeadlessHost::Frame(float unscaledDelta) {
    if (beforeFrame) beforeFrame();
    Feed(BuildInput(unscaledDelta));
}

// Copies the snapshot's time, screen, keys and touches into the scripted state, so scripted frames
// can carry on from it. beforeFrame is not called.
void HeadlessHost::Frame(const FrameInput& input) {
    m_realTime = input.realTimeSinceStartup;
    m_options.screenWidth = input.screenWidth;
    m_options.screenHeight = input.screenHeight;
    m_keysHeld = input.keysHeld;
    m_keysDown = 0;
    m_touches.clear();
    for (int i = 0; i < input.touchCount; ++i) {
        const Touch& t = input.touches[static_cast<std::size_t>(i)];
        // The entry's began flag stays false, so a finger still down is Stationary in the next
        // scripted frame, not a new touch.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) m_touches.push_back({t});
    }
    Feed(input);
}

void HeadlessHost::Feed(const FrameInput& input) {
    // Answers come between frames: before this frame's line, so a recording replays them in place.
    m_world.answers.Drain();
    if (onFrameInput) onFrameInput(input);
    m_steps.RecordFrame(input);
    CanvasMetrics& canvas = m_world.platform.canvas;
    const SafeArea safe{input.safeLeft, input.safeRight, input.safeTop, input.safeBottom};
    // The canvas is measured again only when the size or a safe edge differs, as when 1080x1920
    // turns to 1920x1080.
    if (canvas.screenWidth != input.screenWidth || canvas.screenHeight != input.screenHeight ||
        canvas.safeArea.left != safe.left || canvas.safeArea.right != safe.right || canvas.safeArea.top != safe.top ||
        canvas.safeArea.bottom != safe.bottom) {
        canvas = CanvasMetrics::For(input.screenWidth, input.screenHeight, safe);
    }
    // There is no device when the run has no sound or uses the caller's audio.
    if (m_audioDevice) m_audioDevice->AdvanceSeconds(static_cast<double>(input.unscaledDeltaTime));
    m_steps.Tick(input, m_world.time);
    // Follows the tick, so captures pending by its end are answered with this frame's size.
    m_world.app.FrameDrawn(input.screenWidth, input.screenHeight);
    ++m_frameCount;
}

void HeadlessHost::Frames(int count, float unscaledDelta) {
    for (int i = 0; i < count; ++i) Frame(unscaledDelta);
}

void HeadlessHost::Run(float seconds, float unscaledDelta) {
    // Held to what an int counts: a wait of years at a tiny delta must not wrap to no frames at all.
    const double count = std::ceil(static_cast<double>(seconds / unscaledDelta - 1e-4f));
    // Written as a negation so that a NaN count, from 0 divided by 0, also runs no frame.
    if (!(count > 0.0)) return;
    Frames(count < 2147483647.0 ? static_cast<int>(count) : 2147483647, unscaledDelta);
}

// The predicate is tested before each frame and once after the last, so one that already holds
// runs no frame.
bool HeadlessHost::RunUntil(const std::function<bool()>& predicate, int maxFrames, float unscaledDelta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Frame(unscaledDelta);
    }
    return predicate();
}

bool HeadlessHost::Press(std::string_view handler) {
    return Game::IsHandlerName(handler) && m_steps.Press(handler);
}

// The key's number is its bit in a 32-bit mask, so Key values must stay below 32.
void HeadlessHost::KeyDown(Key key) {
    const std::uint32_t bit = 1u << static_cast<unsigned>(key);
    m_keysHeld |= bit;
    m_keysDown |= bit;
}

// m_keysDown is left alone, so a key tapped between two frames still counts as pressed in the next
// one.
void HeadlessHost::KeyUp(Key key) {
    m_keysHeld &= ~(1u << static_cast<unsigned>(key));
}

void HeadlessHost::TouchBegin(int finger, float x, float y) {
    HeldTouch h;
    h.touch = {finger, {x, y}, TouchPhase::Began};
    h.began = true;
    m_touches.push_back(h);
}

void HeadlessHost::TouchMove(int finger, float x, float y) {
    for (HeldTouch& h : m_touches) {
        if (h.touch.fingerId == finger && !h.ended) {
            h.touch.position = {x, y};
            h.moved = true;
        }
    }
}

// Only marks the touch; BuildInput reports it as Ended and then removes it.
void HeadlessHost::TouchEnd(int finger) {
    for (HeldTouch& h : m_touches)
        if (h.touch.fingerId == finger) h.ended = true;
}

bool HeadlessHost::TouchHeld(int finger) const {
    return std::any_of(m_touches.begin(), m_touches.end(),
                       [&](const HeldTouch& h) { return h.touch.fingerId == finger && !h.ended; });
}

void HeadlessHost::AppPause(bool paused) {
    m_steps.AppPause(paused);
}

// The pending check comes first so that no answer is recorded that nothing was waiting for.
// Recording before delivering puts the answer ahead of anything recorded during delivery. The
// other Answer methods keep the same order.
bool HeadlessHost::AnswerSignIn(SignInOutcome outcome) {
    if (m_world.gameServices.pendingSignIns.empty()) return false;
    if (m_recorder != nullptr) m_recorder->SignIn(outcome);
    return m_world.gameServices.AnswerSignIn(outcome);
}

bool HeadlessHost::AnswerReport(bool success) {
    if (m_world.gameServices.pendingReports.empty()) return false;
    if (m_recorder != nullptr) m_recorder->ServiceAnswer(success ? "report ok" : "report fail");
    return m_world.gameServices.AnswerReport(success);
}

bool HeadlessHost::AnswerProgress(bool success) {
    if (m_world.gameServices.pendingProgress.empty()) return false;
    if (m_recorder != nullptr) m_recorder->ServiceAnswer(success ? "achievement ok" : "achievement fail");
    return m_world.gameServices.AnswerProgress(success);
}

// The range check guards the index into leaderboardIds. The wait is matched by that stage's
// leaderboard, so a request for another stage does not count.
bool HeadlessHost::AnswerScores(int stage, ScoresStatus status, const std::vector<LeaderboardScore>& rows) {
    if (stage < 0 || stage >= BuildSettings::kStages) return false;
    const std::string& id = m_world.settings.leaderboardIds[static_cast<std::size_t>(stage)];
    const auto& pending = m_world.gameServices.pendingScores;
    if (std::none_of(pending.begin(), pending.end(), [&](const auto& p) { return p.leaderboardId == id; }))
        return false;
    if (m_recorder != nullptr) m_recorder->ServiceAnswer(ScoresAnswerWords(stage, status, rows));
    return m_world.gameServices.AnswerScores(id, status, rows);
}

bool HeadlessHost::AnswerProfiles(const std::vector<UserProfile>& profiles) {
    if (m_world.gameServices.pendingProfiles.empty()) return false;
    if (m_recorder != nullptr) m_recorder->ServiceAnswer(ProfilesAnswerWords(profiles));
    return m_world.gameServices.AnswerProfiles(profiles);
}

void HeadlessHost::LoseSignIn() {
    if (m_recorder != nullptr) m_recorder->SignOut();
    m_world.gameServices.LoseSignIn();
}

bool HeadlessHost::HoldButton(std::string_view element) {
    const Element* e = m_scene.Find(element);
    if (e == nullptr || !e->button || !e->IsShown()) return false;
    m_steps.Hold(*e, true);
    return true;
}

// Unlike HoldButton it does not ask that the element be shown, so a button hidden while held can
// still be let go.
bool HeadlessHost::ReleaseButton(std::string_view element) {
    const Element* e = m_scene.Find(element);
    if (e == nullptr || !e->button) return false;
    m_steps.Hold(*e, false);
    return true;
}

// The canvas follows at the next frame, when Feed compares sizes.
void HeadlessHost::SetScreen(int width, int height) {
    m_options.screenWidth = width;
    m_options.screenHeight = height;
}

bool HeadlessHost::Shown(std::string_view name) const {
    const Element* e = m_scene.Find(name);
    return e != nullptr && e->IsShown();
}

}  // namespace zorblent
