/*
 * Runs a replay's viewer in the game's place. Start opens it and ties a fresh pointer to its
 * scene; each Frame then hands over clicks, advances the replay, and either ends the watching or
 * draws it.
 */
#include "session/ReplayWatching.h"

#include <string>
#include <utility>

#include "game/Game.h"
#include "platform/Log.h"

namespace zorblent {

bool ReplayWatching::Start(const std::string& assetDir, const Fonts& fonts, Audio& music,
                           std::span<const std::uint8_t> replay, std::function<void()> onLeft, std::string* error) {
    // Opened into a local first, so a failure leaves the viewer and callback already in place
    // untouched.
    std::unique_ptr<ReplayViewer> viewer = ReplayViewer::Open(m_assets, assetDir, fonts, music, replay, error);
    if (!viewer) return false;
    m_viewer = std::move(viewer);
    m_onLeft = std::move(onLeft);
    m_pointer = UiPointer();
    m_pointer.Attach(m_viewer->scene());
    return true;
}

bool ReplayWatching::Frame(const FrameInput& input, Game& game, UiPointer& gamePointer, Renderer& renderer,
                           const CanvasMetrics& canvas, int pixelWidth, int pixelHeight) {
    gamePointer.TakeClicks();  // a press that began before the watching lands on nothing
    for (const Element* clicked : m_pointer.TakeClicks()) m_viewer->Press(clicked->button->onClick);
    m_viewer->Advance(input);
    if (m_viewer->Left()) {
        if (!m_viewer->Problem().empty()) LogWarning("watching", "the replay stopped: " + m_viewer->Problem());
        m_viewer.reset();
        game.ReturnFromWatching();
        // The member is emptied before the call, so a callback that starts another replay keeps
        // the new one's callback.
        if (m_onLeft) std::exchange(m_onLeft, nullptr)();
        return false;
    }
    if (m_viewer->TakeRestarted()) {
        // The old pointer was attached to the scene before the restart.
        m_pointer = UiPointer();
        m_pointer.Attach(m_viewer->scene());
    }
    // Hidden only for this update and drawing, then shown again.
    m_viewer->HideRoundControls(true);
    m_pointer.Update(input.unscaledDeltaTime, m_viewer->scene(), canvas);
    renderer.Render(m_viewer->scene(), canvas, &m_pointer, pixelWidth, pixelHeight);
    m_viewer->HideRoundControls(false);
    return true;
}

}  // namespace zorblent
