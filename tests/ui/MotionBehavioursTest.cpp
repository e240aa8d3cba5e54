// The six motion behaviours on the headless clock: frames of 1/60 s, with the game's pause
// setting the time scale to 0 (which stops the frame clock and its delta, not real time).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/MotionBehaviours.h"
#include "hosts/headless/HeadlessHost.h"

namespace zorblent {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One element carrying one behaviour, run frame by frame.
class Behaviour : public ::testing::Test, public ButtonSubmitter {
protected:
    Element& Make(BehaviourPart part, Vec3 position = {}) {
        element = &scene.Add("e", nullptr);
        element->localPosition = position;
        element->button = ButtonPart{};
        element->behaviours.push_back(part);
        behaviours.Attach(scene);
        return *element;
    }
    static BehaviourPart Of(BehaviourKind kind) {
        BehaviourPart p;
        p.kind = kind;
        return p;
    }
    // Runs frames for `seconds` of real time; `paused` frames have the time scale at 0.
    void Run(float seconds, bool paused = false) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) Frame(paused);
    }
    void Frame(bool paused = false) {
        time.SetTimeScale(paused ? 0.0f : 1.0f);
        real += static_cast<double>(kFrame);
        FrameInput input;
        input.unscaledDeltaTime = kFrame;
        input.realTimeSinceStartup = real;
        time.BeginFrame(input);
        behaviours.Tick({time.FrameClock(), time.DeltaTime(), real}, *this);
    }
    void Submit(const Element&) override { repeats.push_back(static_cast<float>(real - pressedAt)); }
    void Press() {
        pressedAt = real;
        behaviours.OnPressStart(*element, real);
    }

    Scene scene;
    Element* element = nullptr;
    MotionBehaviours behaviours;
    Time time;
    double real = 0.0;
    double pressedAt = 0.0;
    std::vector<float> repeats;
};

TEST_F(Behaviour, AutoDisableHidesAfterItsFrameClockSecondsAndWaitsWhilePaused) {
    struct Case {
        float pausedFor;    // real seconds paused one second after being shown
        float hiddenAfter;  // real seconds from being shown
    };
    for (const Case c : {Case{0.0f, 3.0f}, Case{2.0f, 5.0f}}) {
        SCOPED_TRACE(c.pausedFor);
        Scene fresh;
        scene = std::move(fresh);
        real = 0.0;
        time = Time();
        Element& e = Make(Of(BehaviourKind::AutoDisable));
        Frame();  // shown
        Run(1.0f - kFrame);
        Run(c.pausedFor, true);
        Run(c.hiddenAfter - 1.0f - c.pausedFor);
        EXPECT_TRUE(e.ActiveSelf()) << "one frame before";
        Frame();
        EXPECT_FALSE(e.ActiveSelf());
    }
}

TEST_F(Behaviour, ShowingAgainRestartsTheWait) {
    Element& e = Make(Of(BehaviourKind::AutoDisable));
    Frame();
    Run(2.0f);
    e.SetActive(false);
    Frame();
    e.SetActive(true);
    Frame();
    Run(2.5f);
    EXPECT_TRUE(e.ActiveSelf());
    Run(0.6f);
    EXPECT_FALSE(e.ActiveSelf());
}

TEST_F(Behaviour, AHeldButtonRepeatsOnRealTimeAlsoWhilePaused) {
    struct Case {
        const char* what;
        float heldFor;
        bool paused;
        int repeats;
    };
    const Case cases[] = {
        {"held just over a second", 1.01f, false, 5},
        {"released at 0.15 s", 0.15f, false, 0},
        {"held through a pause", 1.01f, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        repeats.clear();
        Scene fresh;
        scene = std::move(fresh);
        Make(Of(BehaviourKind::ButtonRepeater));
        Frame();
        Press();
        Run(c.heldFor, c.paused);
        behaviours.OnPressEnd(*element);
        Run(0.5f, c.paused);
        ASSERT_EQ(repeats.size(), static_cast<std::size_t>(c.repeats));
        // Each repeat comes at the first frame at or after 0.2 s from the one before.
        for (std::size_t i = 0; i < repeats.size(); ++i)
            EXPECT_NEAR(repeats[i], 0.2f * static_cast<float>(i + 1), kFrame + 1e-4f) << i;
    }
}

TEST_F(Behaviour, AHiddenButtonLetsGo) {
    Make(Of(BehaviourKind::ButtonRepeater));
    Frame();
    Press();
    element->SetActive(false);
    Run(0.5f);
    element->SetActive(true);
    Run(1.0f);
    EXPECT_TRUE(repeats.empty());
}

TEST_F(Behaviour, SpinWobbleAndWalkFollowTheFrameClockAndStopWhilePaused) {
    struct Case {
        BehaviourKind kind;
        float runFor;
        float expected;  // z degrees (spin, wobble) or x position (walk) after runFor
    };
    const Case cases[] = {
        {BehaviourKind::UISpinner, 0.5f, 180.0f},
        {BehaviourKind::UIWobble, 0.1f, 10.0f * std::sin(10.0f * 0.1f)},
        {BehaviourKind::UIWalker, 0.7f, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Scene fresh;
        scene = std::move(fresh);
        time = Time();
        real = 0.0;
        Element& e = Make(Of(c.kind));
        const auto value = [&] {
            return c.kind == BehaviourKind::UIWalker ? e.localPosition.x : e.localEulerDegrees.z;
        };
        // The walk starts when shown (the first frame); spin and wobble follow the absolute clock.
        Run(c.runFor + (c.kind == BehaviourKind::UIWalker ? kFrame : 0.0f));
        EXPECT_NEAR(value(), c.expected, 1e-3f);
        const float before = value();
        Run(1.0f, true);
        EXPECT_EQ(value(), before) << "paused: the frame clock stands";
    }
}

// A hide and a show between two looks start the walk over, as a show after a hidden frame does;
// an element set shown again while it is shown keeps walking.
TEST_F(Behaviour, AWalkStartsOverOnlyWhenItsElementWasHiddenMeanwhile) {
    struct Case {
        const char* what;
        bool parent;  // the walker's parent is hidden or shown rather than the walker
        bool hideFirst;
        bool restarts;
    };
    const Case cases[] = {
        {"hidden and shown again", false, true, true},
        {"its parent hidden and shown again", true, true, true},
        {"shown again while shown", false, false, false},
        {"its parent shown again while shown", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene fresh;
        scene = std::move(fresh);
        time = Time();
        real = 0.0;
        Element& parent = scene.Add("parent", nullptr);
        Element& walker = scene.Add("walker", &parent);
        walker.behaviours.push_back(Of(BehaviourKind::UIWalker));
        behaviours.Attach(scene);
        Run(0.2f);
        Element& toggled = c.parent ? parent : walker;
        if (c.hideFirst) toggled.SetActive(false);
        toggled.SetActive(true);
        Frame();
        EXPECT_NEAR(walker.localPosition.x, c.restarts ? 0.0f : 0.2f, 1e-4f);
    }
}

TEST_F(Behaviour, TheWobbleStaysWithinItsAmplitude) {
    Element& e = Make(Of(BehaviourKind::UIWobble));
    float largest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        Frame();
        largest = std::max(largest, std::fabs(e.localEulerDegrees.z));
    }
    EXPECT_LE(largest, 10.0f);
    EXPECT_GT(largest, 9.9f);
}

TEST_F(Behaviour, ATransitionSlidesInFromItsOffsetAndSnapsHome) {
    BehaviourPart part = Of(BehaviourKind::UITransition);
    part.transitionOffset = {0.0f, 120.0f, 0.0f};
    Element& e = Make(part, {10.0f, 20.0f, 0.0f});
    Frame();  // shown: starts at the offset, then moves 1/60 of the way
    EXPECT_NEAR(e.localPosition.y, 20.0f + 120.0f * (1.0f - kFrame), 1e-3f);
    Run(1.0f, true);
    const float paused = e.localPosition.y;
    EXPECT_NEAR(paused, 20.0f + 120.0f * (1.0f - kFrame), 1e-3f) << "no delta while paused";
    Run(4.6f);  // about 120 * e^-4.6: just over one unit left
    EXPECT_GT(e.localPosition.y, 20.0f);
    Run(0.5f);
    EXPECT_EQ(e.localPosition, (Vec3{10.0f, 20.0f, 0.0f})) << "snapped home once within one unit";

    // A rate that covers the whole way in one frame's delta arrives at once.
    Scene fresh;
    scene = std::move(fresh);
    part.transitionRate = 60.0f;
    Element& quick = Make(part, {0.0f, 0.0f, 0.0f});
    Frame();
    EXPECT_EQ(quick.localPosition, (Vec3{0.0f, 0.0f, 0.0f}));
}

// The game runs the scene's behaviours every frame: the stage select's arrows repeat while held.
TEST(BehavioursInTheGame, TheStageSelectsArrowsRepeatWhileHeld) {
    HeadlessHost host;
    std::string error;
    ASSERT_TRUE(host.Start(&error)) << error;
    host.world().preferences.SetFloat("BestTime0", 70.0f);
    Game& g = host.game();
    g.LoadData();
    ASSERT_TRUE(host.RunUntil([&] { return g.m_gameState == GameState::Welcome; }, 600));
    host.Run(0.25f);
    host.Press("OnWelcomeStartPromptPressed");
    const bool repeats = !host.Find("stageSelectRight")->behaviours.empty();
    ASSERT_TRUE(repeats) << "the scene gives the arrows a repeater";
    // Held 0.65 s: repeats at 0.35, 0.47 and 0.59 s (the scene's delay and interval).
    ASSERT_TRUE(host.HoldButton("stageSelectRight"));
    host.Run(0.65f);
    ASSERT_TRUE(host.ReleaseButton("stageSelectRight"));
    host.Run(0.5f);
    EXPECT_EQ(g.m_difficulty, Difficulty::Insane) << "browsed on three times without a click";
}

// A game on the headless host at the stage select of a first run, whose start press leads to the
// tutorial and its walking arrows.
std::unique_ptr<HeadlessHost> AtFirstStageSelect() {
    auto host = std::make_unique<HeadlessHost>();
    std::string error;
    EXPECT_TRUE(host->Start(&error)) << error;
    Game& g = host->game();
    EXPECT_TRUE(host->RunUntil([&] { return g.m_gameState == GameState::Welcome; }, 600));
    host->Run(0.25f);
    host->Press("OnWelcomeStartPromptPressed");
    host->Run(0.25f);
    EXPECT_EQ(g.m_gameState, GameState::StageSelect);
    return host;
}

// The walk starts at the frame clock of the press that showed the arrow, so the first frame drawn
// after it has the arrow one frame's delta along already.
TEST(BehavioursInTheGame, TheTutorialArrowsWalkFromTheFrameClockOfTheStartPress) {
    struct Case {
        const char* what;
        bool defaults;  // the left arrow given a walker of the default settings instead of the scene's
        float delta;
        int frames;
        float along;  // x from the start of the walk after the frames
    };
    const Case cases[] = {
        // Frames of 1/32 s, a whole number of the frame clock's steps.
        {"the scene's arrow, the first frame", false, 0.03125f, 1, -80.0f * 0.03125f},
        {"the scene's arrow after 0.6875 s", false, 0.03125f, 22, -80.0f * 0.1875f},
        {"a default walker 0.7 s after being shown", true, 0.1f, 7, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto host = AtFirstStageSelect();
        Element* left = host->Find("tutorialLeft");
        ASSERT_NE(left, nullptr);
        ASSERT_EQ(left->behaviours.size(), 1u);
        if (c.defaults) {
            BehaviourPart walker;
            walker.kind = BehaviourKind::UIWalker;
            left->behaviours[0] = walker;
            host->game().m_motionBehaviours.Attach(host->scene());
        }
        const Vec3 start = left->localPosition;
        host->Press("OnStageSelectStartPromptPressed");
        ASSERT_EQ(host->game().m_gameState, GameState::Tutorial);
        host->Frames(c.frames, c.delta);
        EXPECT_NEAR(left->localPosition.x - start.x, c.along, 1e-3f);
    }
}

// Leaving the tutorial hides the arrows and entering the round shows them again in the same frame:
// that showing starts their walk over.
TEST(BehavioursInTheGame, EnteringTheRoundFromTheTutorialStartsTheArrowsWalkOver) {
    const auto host = AtFirstStageSelect();
    Game& g = host->game();
    Element* left = host->Find("tutorialLeft");
    ASSERT_NE(left, nullptr);
    const Vec3 start = left->localPosition;
    host->Press("OnStageSelectStartPromptPressed");
    host->Run(0.3f, 0.021f);
    g.m_tutorialTappedLeft = g.m_tutorialTappedRight = true;
    ASSERT_TRUE(host->RunUntil([&] { return g.m_gameState == GameState::Playing; }, 600, 0.021f));
    ASSERT_TRUE(left->IsShown());
    EXPECT_EQ(left->localPosition, start) << "shown again at the frame clock of this frame";
    host->Frame(0.021f);
    EXPECT_NEAR(left->localPosition.x - start.x, -80.0f * 0.021f, 1e-3f);
}

}  // namespace
}  // namespace zorblent
