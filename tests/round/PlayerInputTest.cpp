/*
 * Plays scripted touches and key presses into a started game, one frame at a time, and checks the
 * polygon's side count or the steering value that follows. Segments of held sides become one input
 * snapshot per frame, and each snapshot takes the same path: it is fed to the clock, the round
 * timer moves, the input is handled. The rest of a round frame is not run, so the side limit and a
 * forced growth are set by hand. Table rows share one game, so the steering fields are put back
 * before each row.
 */
#include <vector>

#include "tests/round/RoundFixture.h"

namespace zorblent {
namespace {

// Frames of 1/64 s at 120 beats per minute move the polygon by exactly 1/8 side, so the
// expected counts are exact.
constexpr float kDelta = 1.0f / 64.0f;
constexpr Vec2 kLeftHalf = {270.0f, 960.0f};
constexpr Vec2 kRightHalf = {810.0f, 960.0f};

// CarriedOverRight is a right touch that was already down before the segments began: it is held in
// every frame but never reported as Began.
enum class Hold { None, Left, Right, Both, CarriedOverRight };
enum class Device { Touch, Letters, Arrows };

struct Segment {
    Hold hold;
    int frames;
};

class PlayerInput : public RoundFixture {
protected:
    // Plays the segments as a person would: a hold that starts is a new touch or a key going down
    // in its first frame, and stays held (stationary) while the next segment keeps it.
    void Play(const std::vector<Segment>& segments, Device device) {
        // Both flags start out false in each call, so a hold carried on from an earlier Play call
        // counts as a new press. Within a call, Left followed by Both makes only the right side
        // new.
        bool leftHeld = false;
        bool rightHeld = false;
        for (const Segment& s : segments) {
            const bool left = s.hold == Hold::Left || s.hold == Hold::Both;
            const bool right = s.hold == Hold::Right || s.hold == Hold::Both || s.hold == Hold::CarriedOverRight;
            for (int f = 0; f < s.frames; ++f) {
                FrameInput input;
                const bool newLeft = left && !leftHeld;
                const bool newRight = right && !rightHeld && s.hold != Hold::CarriedOverRight;
                if (device == Device::Touch) {
                    if (left) input.AddTouch({0, kLeftHalf, newLeft ? TouchPhase::Began : TouchPhase::Stationary});
                    if (right) input.AddTouch({1, kRightHalf, newRight ? TouchPhase::Began : TouchPhase::Stationary});
                } else {
                    input.SetKey(device == Device::Letters ? Key::A : Key::LeftArrow, left, newLeft);
                    input.SetKey(device == Device::Letters ? Key::D : Key::RightArrow, right, newRight);
                }
                leftHeld = left;
                rightHeld = right;
                Step(input);
            }
        }
    }

    void Step(const FrameInput& input) {
        Feed(input, kDelta);
        // The timer moves before the input is handled, so the n-th frame after a clock start sees
        // n/64 s. The forced expansion test counts its frames on that.
        game().m_timer += kDelta;
        game().HandlePlayerInput(kDelta);
    }

    void StartAt(float sides, float max) {
        Game& g = game();
        // All three side counts get the same value, so no glide is left over from the row before.
        // A last input of 0 means no press yet, and until there is one a moving or stationary
        // touch does not steer.
        g.m_playerSides = g.m_oldPlayerSides = g.m_desiredPlayerSides = sides;
        g.m_playerSidesMax = max;
        g.m_lastInput = 0.0f;
        g.m_horizontalInput = 0.0f;
    }
};

TEST_F(PlayerInput, HoldsAndReleasesMoveFourSidesPerBeatAndSettleOnWholeCounts) {
    struct Case {
        const char* name;
        float start;
        float max;
        std::vector<Segment> segments;
        float expected;
    };
    // Sixteen frames are 16/8 = 2 sides, 12 frames 1.5 and 4 frames 0.5. Released half-way after a
    // long hold, the count goes to the even neighbour (4.5 to 4, 5.5 to 6); after a hold of only
    // half a side it goes on in the direction of the press. Left for 2 frames, then Both for 6,
    // gives 4 - 0.25 + 0.75 = 4.5.
    const Case cases[] = {
        {"a 0.25 s hold from 4 reaches 6", 4, 6, {{Hold::Right, 16}}, 6},
        {"and stays at 6 on release", 4, 6, {{Hold::Right, 16}, {Hold::None, 32}}, 6},
        {"with a maximum of 5 it stops at 5", 4, 5, {{Hold::Right, 16}, {Hold::None, 32}}, 5},
        {"a long hold released at 4.5 glides to 4", 3, 6, {{Hold::Right, 12}, {Hold::None, 32}}, 4},
        {"a long hold released at 5.5 glides to 6", 4, 6, {{Hold::Right, 12}, {Hold::None, 32}}, 6},
        {"a long hold down released at 4.5 glides to 4", 6, 6, {{Hold::Left, 12}, {Hold::None, 32}}, 4},
        {"a short hold up released at 4.5 goes on to 5", 4, 6, {{Hold::Right, 4}, {Hold::None, 32}}, 5},
        {"a short hold down released at 4.5 goes on to 4", 5, 6, {{Hold::Left, 4}, {Hold::None, 32}}, 4},
        {"a hold of exactly one side keeps its count", 4, 6, {{Hold::Right, 8}, {Hold::None, 32}}, 5},
        {"the count never falls below 3", 4, 6, {{Hold::Left, 40}}, 3},
        {"both halves: the right pressed last raises", 4, 6, {{Hold::Left, 2}, {Hold::Both, 6}}, 4.5f},
        {"both halves: the left pressed last lowers", 4, 6, {{Hold::Right, 2}, {Hold::Both, 6}}, 3.5f},
        {"a touch held over from before any press does nothing", 4, 6, {{Hold::CarriedOverRight, 16}}, 4},
    };
    for (const Case& c : cases) {
        for (Device device : {Device::Touch, Device::Letters, Device::Arrows}) {
            if (c.segments.front().hold == Hold::CarriedOverRight && device != Device::Touch) continue;
            StartAt(c.start, c.max);
            Play(c.segments, device);
            EXPECT_EQ(game().m_playerSides, c.expected) << c.name << " (device " << static_cast<int>(device) << ")";
        }
    }
}

TEST_F(PlayerInput, TouchesOffTheFieldOrWithoutANewPressDoNotSteer) {
    // Touches on the round's own controls are found where the scene puts them.
    enum class At { Given, SlowMotionButton, Timer };
    struct Case {
        const char* name;
        At at;
        Vec2 position;
        TouchPhase phase;
        float lastInput;
        bool slowMotionButtonShown;
        // A 2 is no steering value: it means left or right by where the control lies, and the loop
        // replaces it before the check.
        float expectedSteering;  // for a touch on a control: the steering when it is not excluded
    };
    // The top fifth starts at 0.8 * 1920 = 1536 and includes that height, so 1535 steers and 1536
    // does not. The ended and cancelled rows start with an earlier press (last input 1), so their
    // 0 has to come from the phase and not from a missing press.
    const Case cases[] = {
        {"a new touch on the left half", At::Given, kLeftHalf, TouchPhase::Began, 0, true, -1},
        {"a new touch on the right half", At::Given, kRightHalf, TouchPhase::Began, 0, true, 1},
        {"just below the top fifth", At::Given, {810, 1535}, TouchPhase::Began, 0, true, 1},
        {"in the top fifth", At::Given, {810, 1536}, TouchPhase::Began, 0, true, 0},
        {"on the shown slow-motion button", At::SlowMotionButton, {}, TouchPhase::Began, 0, true, 0},
        {"where the hidden slow-motion button sits", At::SlowMotionButton, {}, TouchPhase::Began, 0, false, 2},
        {"on the shown round timer", At::Timer, {}, TouchPhase::Began, 0, true, 0},
        {"an ended touch", At::Given, kRightHalf, TouchPhase::Ended, 1, true, 0},
        {"a cancelled touch", At::Given, kRightHalf, TouchPhase::Canceled, 1, true, 0},
        {"a moving touch before any press", At::Given, kRightHalf, TouchPhase::Moved, 0, true, 0},
        {"a stationary touch before any press", At::Given, kRightHalf, TouchPhase::Stationary, 0, true, 0},
        {"a moving touch after a press", At::Given, kRightHalf, TouchPhase::Moved, -1, true, 1},
    };
    for (const Case& c : cases) {
        StartAt(4, 6);
        Game& g = game();
        g.m_lastInput = c.lastInput;
        g.playingSlowMotionButton->SetActive(c.slowMotionButtonShown);
        g.playingTimer->SetActive(true);
        Vec2 position = c.position;
        float expected = c.expectedSteering;
        if (c.at != At::Given) {
            // The middle of the control, moved below the top fifth if need be, so only the control
            // itself can keep the touch from steering.
            const Element& control = c.at == At::Timer ? *g.playingTimer : *g.playingSlowMotionButton;
            const ElementGeometry geometry = ComputeGeometry(control, g.m_platform.canvas);
            position = geometry.localToScreen.Apply(
                {(geometry.rectMin.x + geometry.rectMax.x) * 0.5f, (geometry.rectMin.y + geometry.rectMax.y) * 0.5f});
            if (c.at == At::Timer && position.y >= 0.8f * 1920.0f) {
                // The shift takes one local unit as one screen pixel: lowering the timer by
                // position.y - 1000 puts its middle at 1000, where the touch then goes.
                g.playingTimer->localPosition.y -= position.y - 1000.0f;
                position.y = 1000.0f;
            }
            if (expected == 2) expected = position.x < 540.0f ? -1.0f : 1.0f;
        }
        FrameInput input;
        input.AddTouch({0, position, c.phase});
        Step(input);
        EXPECT_EQ(g.m_horizontalInput, expected) << c.name;
        g.playingTimer->localPosition = {};
    }
}

TEST_F(PlayerInput, TheScreenIsSplitAtHalfItsWidthInWholePixels) {
    // Half of 1081 counts as 540, not 540.5. So 540.25 lies on the right, where an unrounded half
    // would put it on the left.
    for (const auto& [x, expected] : {std::pair{539.9f, -1.0f}, std::pair{540.25f, 1.0f}}) {
        StartAt(4, 6);
        FrameInput input;
        input.screenWidth = 1081;
        input.AddTouch({0, {x, 960.0f}, TouchPhase::Began});
        Step(input);
        EXPECT_EQ(game().m_horizontalInput, expected) << x;
    }
}

// A shape of six sides approaches with the limit at 5: the round raises the limit while the player
// is at 4. For two measures (4 s at 120 bpm) the polygon grows on its own, whatever is pressed.
TEST_F(PlayerInput, AForcedExpansionCarriesThePlayerToTheNewLimitOverTwoMeasures) {
    StartAt(4, 5);
    Game& g = game();
    // The track pass sets these same three fields when it sees a larger shape ahead. Here the
    // growth starts at the current clock and from 4 sides.
    g.m_playerSidesMax = 6.0f;
    g.m_forcePlayerMaxSidesTime = g.m_timer;
    g.m_forcePlayerMaxSidesStart = g.m_playerSides;

    // The last of them sees 255/64 = 3.984 s, and one more would land on 4 s, the end of the
    // growth. Two sides spread over 256 frames give 4 + 2 * 255 / 256 = 5.992, although left is
    // held all the time.
    constexpr int kForcedFrames = 255;  // frames whose clock lies within the two measures
    Play({{Hold::Left, kForcedFrames}}, Device::Touch);
    EXPECT_TRUE(g.IsPlayerForcedToMaxSides());
    EXPECT_FLOAT_EQ(g.m_playerSides, 4.0f + 2.0f * kForcedFrames / 256.0f);

    Play({{Hold::None, 8}}, Device::Touch);
    EXPECT_FALSE(g.IsPlayerForcedToMaxSides());
    EXPECT_EQ(g.m_playerSides, 6.0f);

    Play({{Hold::Right, 8}}, Device::Touch);
    EXPECT_EQ(g.m_playerSides, 6.0f) << "6 is the new limit";
    Play({{Hold::Left, 8}, {Hold::None, 16}}, Device::Touch);
    EXPECT_EQ(g.m_playerSides, 5.0f) << "the player steers freely again";
}

}  // namespace
}  // namespace zorblent
