// Runs the real Game on the headless platform: loads the shipped scene, binds and starts the game,
// and advances it frame by frame with scripted touches, keys, presses and pauses. Tests and
// zorblent-sim drive the game only through this class, as a player and a host would.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "hosts/headless/HeadlessPlatform.h"

namespace zorblent {

struct HeadlessOptions {
    int seed = 1;
    std::string assetDir = ZORBLENT_SOURCE_ASSET_DIR;
    std::string sceneFile = "scene.json";
    int screenWidth = 1080;
    int screenHeight = 1920;
    Audio* audio = nullptr;  // the scene's sound sources; silent when null
};

class HeadlessHost {
public:
    explicit HeadlessHost(HeadlessOptions options = {});

    // Loads and binds the scene, then Initialize and OnFirstFrame. False with the problems on failure.
    bool Start(std::string* error = nullptr);

    static constexpr float kDefaultDelta = 1.0f / 60.0f;
    void Frame(float unscaledDelta = kDefaultDelta);
    void Frames(int count, float unscaledDelta = kDefaultDelta);
    // Advances whole frames until `seconds` of unscaled time have passed.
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
    void AppPause(bool paused);

    // Called with every frame's input snapshot just before the game sees it (recording hooks here).
    std::function<void(const FrameInput&)> onFrameInput;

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

    HeadlessOptions m_options;
    HeadlessPlatform m_world;
    Scene m_scene;
    std::unique_ptr<Game> m_game;
    std::vector<HeldTouch> m_touches;
    std::uint32_t m_keysHeld = 0;
    std::uint32_t m_keysDown = 0;
    double m_realTime = 0.0;
    int m_frameCount = 0;
};

}  // namespace zorblent
