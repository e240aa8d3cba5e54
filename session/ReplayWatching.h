// A replay watched in place of the game, as the session shows one: its viewer, the pointer on the
// viewer's scene, and what to call when the player leaves. The session routes presses to `pointer()`
// while `viewer()` is set, and calls `Frame` instead of ticking the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/UiPointer.h"
#include "replay/ReplayAssets.h"
#include "watching/ReplayViewer.h"

namespace zorblent {

class Game;

class ReplayWatching {
public:
    // Starts watching `replay`, reading the scene and language files of `assetDir` the first time;
    // false with the reason, changing nothing, for a replay that cannot be played.
    bool Start(const std::string& assetDir, const Fonts& fonts, Audio& music, std::span<const std::uint8_t> replay,
               std::function<void()> onLeft, std::string* error);
    ReplayViewer* viewer() const { return m_viewer.get(); }
    UiPointer& pointer() { return m_pointer; }
    // One frame of the host while watching: the controls' clicks, the replay's frames and its
    // picture. When the player leaves, the viewer is dropped, `game` comes back and the leave
    // callback runs; it then returns false and the host draws the game's own scene.
    bool Frame(const FrameInput& input, Game& game, UiPointer& gamePointer, Renderer& renderer,
               const CanvasMetrics& canvas, int pixelWidth, int pixelHeight);
    // Drops the viewer without calling back (before the mixer its music plays on goes).
    void Stop() { m_viewer.reset(); }

private:
    std::unique_ptr<ReplayAssets> m_assets;  // read when a replay is first watched
    std::unique_ptr<ReplayViewer> m_viewer;
    std::function<void()> m_onLeft;
    UiPointer m_pointer;
};

}  // namespace zorblent
