// The game-over screen shows the player's polygon grown, spinning under the summary card: the
// camera comes close and stops wherever the beat's sway was at the miss. Seen through the real
// camera at every sway and spin, the polygon's rim never reaches the colour notices below the card,
// on phones, a window and a tablet.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/FieldView.h"
#include "hosts/headless/HeadlessHost.h"
#include "platform/Layout.h"

namespace zorblent {
namespace {

constexpr float kRimRadius = 2.0f;  // the player's outline, in the mesh's units
constexpr float kGapPixels = 4.0f;  // at least this much of the track shows between them

struct Device {
    const char* name;
    int width, height;
    SafeArea safe;
};

// The highest screen point of the player's rim (pixels from the bottom) through the field's camera.
float RimTop(const Scene& scene, const CanvasMetrics& canvas, const Device& d) {
    const Matrix4 toClip = FieldTransform(scene, canvas, d.width, d.height);
    float top = -1e9f;
    for (int i = 0; i < 64; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 64.0f;
        const std::array<float, 4> clip = toClip.Apply({kRimRadius * std::cos(a), kRimRadius * std::sin(a), 0.0f});
        top = std::max(top, (clip[1] / clip[3] * 0.5f + 0.5f) * static_cast<float>(d.height));
    }
    return top;
}

// The lowest screen point of an element as the game shows it (with its scale and rotation).
float Bottom(const Element& e, const CanvasMetrics& canvas) {
    const ElementGeometry g = ComputeGeometry(e, canvas);
    float bottom = 1e9f;
    for (const Vec2 corner : {g.rectMin, g.rectMax, Vec2{g.rectMin.x, g.rectMax.y}, Vec2{g.rectMax.x, g.rectMin.y}})
        bottom = std::min(bottom, g.localToScreen.Apply(corner).y);
    return bottom;
}

TEST(PlayerClearanceTest, TheGameOverPolygonStaysBelowTheColourNotices) {
    HeadlessHost host;
    std::string error;
    ASSERT_TRUE(host.Start(&error)) << error;
    ASSERT_TRUE(host.RunUntil([&] { return host.game().m_gameState == GameState::Welcome; }, 600));
    Game& game = host.game();
    const Device devices[] = {
        {"540x960 phone", 540, 960, {}},
        {"1080x2340 phone with a notch", 1080, 2340, {0.0f, 0.0f, 132.0f, 63.0f}},
        {"1280x720 window", 1280, 720, {}},
        {"1536x2048 tablet", 1536, 2048, {}},
    };
    // The round clock stands still from the miss on, so the camera's sway rests at the miss's
    // point in the beat: a tenth of a beat apart, and the spin of the field over half a second.
    for (int tenth = 0; tenth < 10; ++tenth) {
        game.m_timer = (8.0f + static_cast<float>(tenth) / 10.0f) * game.m_cameraSizeLerpTime;
        game.SetGameState(GameState::GameOver);
        host.Run(0.4f);  // the camera has eased in
        for (int frame = 0; frame < 4; ++frame) {
            host.Run(0.125f);
            for (const Device& d : devices) {
                const CanvasMetrics canvas = CanvasMetrics::For(d.width, d.height, d.safe);
                const float rim = RimTop(host.scene(), canvas, d);
                for (const char* notice : {"gameOverNextColor", "gameOverNewColorAvailable"}) {
                    const float bottom = Bottom(*host.Find(notice), canvas);
                    EXPECT_GE(bottom - rim, kGapPixels)
                        << notice << " at a sway of " << tenth << " tenths of a beat on a " << d.name;
                }
            }
        }
        game.SetGameState(GameState::StageSelect);
        host.Run(0.1f);
    }
}

}  // namespace
}  // namespace zorblent
