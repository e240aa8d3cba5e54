/*
 * Checks the text form of one frame's input in both directions. A snapshot is written with
 * AppendFrameInput, split at its spaces by Fields, read with ParseFrameInput and compared by
 * SameBits, which demands identical bits for the times and touch positions. Two further tests fix
 * the shortest line a snapshot gives and the exact message for each kind of malformed field.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/replay/FrameInputText.h"

namespace zorblent {
namespace {

// Returns views into the caller's text, which must outlive them. Each single space separates: "a
// b" gives two fields, two spaces in a row give an empty one between them, and a trailing space
// adds none.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        fields.push_back(line.substr(0, space));
        // Needed for the last field: npos + 1 wraps round to 0, so nothing would be removed and
        // the loop would never end.
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return fields;
}

// Uses memcmp where a plain == would be too lenient or too strict: it tells 0.0 from -0.0 and lets
// a NaN equal itself. Touch slots past touchCount are not compared.
bool SameBits(const FrameInput& a, const FrameInput& b) {
    if (a.touchCount != b.touchCount) return false;
    for (int i = 0; i < a.touchCount; ++i) {
        const Touch& s = a.touches[static_cast<std::size_t>(i)];
        const Touch& t = b.touches[static_cast<std::size_t>(i)];
        if (s.fingerId != t.fingerId || s.phase != t.phase ||
            std::memcmp(&s.position, &t.position, sizeof s.position) != 0) {
            return false;
        }
    }
    return std::memcmp(&a.unscaledDeltaTime, &b.unscaledDeltaTime, sizeof(float)) == 0 &&
           std::memcmp(&a.realTimeSinceStartup, &b.realTimeSinceStartup, sizeof(double)) == 0 &&
           a.tickCount == b.tickCount && a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
           a.safeLeft == b.safeLeft && a.safeRight == b.safeRight && a.safeTop == b.safeTop &&
           a.safeBottom == b.safeBottom && a.keysHeld == b.keysHeld && a.keysDown == b.keysDown &&
           a.keyCodeDown == b.keyCodeDown;
}

TEST(FrameLine, ReadsBackTheSameSnapshotBitForBit) {
    FrameInput input;
    input.unscaledDeltaTime = 1.0f / 61.3f;  // not short in decimal
    input.realTimeSinceStartup = 1234.0 / 7.0;
    // The largest 32-bit unsigned value, which a signed 32-bit reading could not hold.
    input.tickCount = 4294967295u;
    input.screenWidth = 1179;
    input.screenHeight = 2556;
    input.safeTop = 59.0f;
    input.safeBottom = 34.5f;
    // The three keys cover the combinations separately: held and just pressed, held only, and just
    // pressed only.
    input.SetKey(Key::A, true, true);
    input.SetKey(Key::RightArrow, true, false);
    input.SetKey(Key::Escape, false, true);
    input.keyCodeDown = 13;
    for (int finger = 0; finger < FrameInput::kMaxTouches; ++finger) {
        // Fills every touch slot, with finger % 5 running through the phase values 0 to 4 in turn.
        // Products of 0.1f are mostly inexact in binary, so a lossy decimal would show.
        input.AddTouch({finger, {0.1f * static_cast<float>(finger), 1919.99f}, static_cast<TouchPhase>(finger % 5)});
    }
    std::string line;
    AppendFrameInput(line, input);
    FrameInput back;
    std::string error;
    ASSERT_TRUE(ParseFrameInput(Fields(line), &back, &error)) << error << "\n" << line;
    EXPECT_TRUE(SameBits(input, back)) << line;
}

TEST(FrameLine, LeavesOutWhatIsAtItsDefault) {
    FrameInput input;
    input.unscaledDeltaTime = 0.5f;
    input.realTimeSinceStartup = 2.0;
    input.tickCount = 2000;
    std::string line;
    AppendFrameInput(line, input);
    // The screen size is written although it was left at its default; insets, keys and touches
    // that were not set leave no trace.
    EXPECT_EQ(line, "dt=0.5 real=2 tick=2000 w=1080 h=1920");
}

TEST(FrameLine, RefusesBadFields) {
    struct Case {
        const char* line;
        const char* error;
    };
    // Some rows hold fields that are fine on their own and fail together: a second dt, or an
    // eleventh touch after ten accepted ones. A bare "dt" without '=' counts as unknown, not as a
    // bad value.
    const Case cases[] = {
        {"dt=x", "bad value in frame field 'dt=x'"},
        {"dt=1 dt=2", "frame field 'dt' given twice"},
        {"held=A+Shift", "bad value in frame field 'held=A+Shift'"},
        {"tick=-1", "bad value in frame field 'tick=-1'"},
        {"touch=0,1,2", "bad touch 'touch=0,1,2' (expected touch=finger,x,y,phase)"},
        {"touch=0,1,2,tapped", "bad touch 'touch=0,1,2,tapped' (expected touch=finger,x,y,phase)"},
        {"safe=1,2,3", "bad value in frame field 'safe=1,2,3'"},
        {"code=0", "bad value in frame field 'code=0'"},
        {"speed=2", "unknown frame field 'speed=2'"},
        {"dt", "unknown frame field 'dt'"},
        {"touch=0,0,0,began touch=1,0,0,began touch=2,0,0,began touch=3,0,0,began touch=4,0,0,began "
         "touch=5,0,0,began touch=6,0,0,began touch=7,0,0,began touch=8,0,0,began touch=9,0,0,began "
         "touch=10,0,0,began",
         "more than 10 touches in one frame"},
    };
    for (const Case& c : cases) {
        // A new snapshot for each row, so that touches read before an error do not carry over into
        // the next.
        FrameInput input;
        std::string error;
        EXPECT_FALSE(ParseFrameInput(Fields(c.line), &input, &error)) << c.line;
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace zorblent
