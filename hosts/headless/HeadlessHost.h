// Runs the real Game on the headless platform: loads the shipped scene, binds and starts the game,
// and advances it frame by frame with scripted touches, keys, presses and pauses. zorblent-sim and
// the tests that walk the game as a player would drive it only through these calls; other tests
// also reach through game() and world() to set fields and saved values directly (RoundFixture sets
// up a round by hand), which skips the rules a player would pass through.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/replay/Recorder.h"
#include "game/Game.h"
#include "hosts/headless/HeadlessPlatform.h"
#include "platform/FrameClockGrid.h"
#include "replay/RoundCapture.h"
#include "session/RoundSteps.h"

namespace zorblent {

class Mixer;
class SimulatedAudioDevice;

// What the headless world hears with.
enum class HeadlessSound {
    None,         // no sources at all: the game skips every sound and the music clock runs free
    Timing,       // the engine's mixer on a simulated device, with silent clips of the real lengths
    Synthesised,  // the same with the real clips (slow to start: the music is synthesised)
};

struct HeadlessOptions {
    int seed = 1;
    std::string assetDir = ZORBLENT_SOURCE_ASSET_DIR;
    std::string sceneFile = "scene.json";
    int screenWidth = 1080;
    int screenHeight = 1920;
    Audio* audio = nullptr;  // the scene's sound sources; silent when null
    // Used when `audio` is null. The device hears each frame's unscaled delta before the frame.
    HeadlessSound sound = HeadlessSound::None;
    HeadlessServices services = HeadlessServices::Scripted;
    // A score server's round ticket (its id, empty for none, and seed) for the first round played:
    // the round starts from the seed and its replay names the ticket, as a round on a server's
    // ticket does. A ticket is good for one round; the rounds after it are played without one.
    std::string ticketId = {};
    int ticketSeed = 0;
};

class HeadlessHost {
public:
    explicit HeadlessHost(HeadlessOptions options = {});
    // Finishes the recording, if any: its last line needs the world's audio journal.
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Loads and binds the scene, then Initialize and OnFirstFrame. False with the problems on failure.
    bool Start(std::string* error = nullptr);

    // A frame's delta is put on the frame clock's grid, as a real host's clock hands it (the
    // nearest whole number of steps, at least one for any delta above 0), and so is real time.
    static constexpr float kDefaultDelta = kSixtiethOnFrameClockGrid;
    void Frame(float unscaledDelta = kDefaultDelta);
    // One frame with exactly this snapshot (a recorded frame). It replaces the scripted input of
    // the frame; keys and touches still held in it stay held for the frames after.
    void Frame(const FrameInput& input);
    void Frames(int count, float unscaledDelta = kDefaultDelta);
    // Advances `seconds` / `unscaledDelta` frames (rounded up) of `unscaledDelta` each, put on the
    // grid like every frame: so they may add up to a little more or less than `seconds`.
    void Run(float seconds, float unscaledDelta = kDefaultDelta);
    // Advances frames until the predicate holds or `maxFrames` ran; true when it held.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames = 6000, float unscaledDelta = kDefaultDelta);

    // A button press between frames, by handler name. False when no handler has the name.
    bool Press(std::string_view handler);
    // Keys and touches take effect from the next frame. Positions are pixels from the bottom left.
    void KeyDown(Key key);
    void KeyUp(Key key);
    void TouchBegin(int finger, float x, float y);
    void TouchMove(int finger, float x, float y);
    void TouchEnd(int finger);
    // The finger is down (begun and not yet ended).
    bool TouchHeld(int finger) const;
    void AppPause(bool paused);
    // Answers the oldest sign-in the game is waiting for; false when none is waiting.
    bool AnswerSignIn(SignInOutcome outcome);
    bool AnswerSignIn(bool success) { return AnswerSignIn(success ? SignInOutcome::SignedIn : SignInOutcome::Refused); }
    // The scripted client's other answers, recorded like the sign-in's; false when none waits.
    bool AnswerReport(bool success);
    bool AnswerProgress(bool success);
    bool AnswerScores(int stage, ScoresStatus status, const std::vector<LeaderboardScore>& rows);
    bool AnswerProfiles(const std::vector<UserProfile>& profiles);
    void LoseSignIn();
    // A pointer held down on a shown button and let go again (a repeating button repeats between).
    // False when the element is not a shown button.
    bool HoldButton(std::string_view element);
    bool ReleaseButton(std::string_view element);
    // What loading the local client's file found (with HeadlessServices::Local).
    const std::vector<std::string>& ServicesProblems() const { return m_servicesProblems; }
    // The screen size of the frames from now on (a window resized, a phone turned).
    void SetScreen(int width, int height);

    // Records the run from Start on: set-up, every frame's snapshot and every event, with the
    // audio's answers. Set it before Start so the recording holds the set-up; null finishes it.
    void SetRecorder(Recorder* recorder);

    // Called with every frame's input snapshot just before the game sees it (recording hooks here).
    std::function<void(const FrameInput&)> onFrameInput;
    // Called before a scripted frame builds its snapshot, so a player stand-in (the autoplay bot)
    // can add its touches and keys; not called for recorded frames, which already hold them.
    std::function<void()> beforeFrame;

    // Every round played keeps its replay here (LastReplay, onRoundReplay).
    RoundCapture& rounds() { return m_rounds; }

    Game& game() { return *m_game; }
    Scene& scene() { return m_scene; }
    HeadlessPlatform& world() { return m_world; }
    Element* Find(std::string_view name) const { return m_scene.Find(name); }
    bool Shown(std::string_view name) const;
    double RealTime() const { return m_realTime; }
    int FrameCount() const { return m_frameCount; }

private:
    struct HeldTouch {
        Touch touch;
        bool began = false;
        bool moved = false;
        bool ended = false;
    };
    FrameInput BuildInput(float unscaledDelta);
    // The mixer and its device when the options ask for sound; the mixer's problems otherwise.
    std::vector<std::string> StartSound();
    void Feed(const FrameInput& input);
    void RecordSetUp();

    HeadlessOptions m_options;
    HeadlessPlatform m_world;
    Scene m_scene;
    std::unique_ptr<Game> m_game;
    std::vector<HeldTouch> m_touches;
    std::uint32_t m_keysHeld = 0;
    std::uint32_t m_keysDown = 0;
    double m_realTime = 0.0;
    int m_frameCount = 0;
    Recorder* m_recorder = nullptr;
    std::unique_ptr<Mixer> m_mixer;
    std::unique_ptr<SimulatedAudioDevice> m_audioDevice;
    std::vector<std::string> m_servicesProblems;
    RoundCapture m_rounds{m_world.journal};
    RoundSteps m_steps{m_rounds};
};

}  // namespace zorblent
