#include "hosts/headless/HeadlessHost.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneLoader.h"

namespace zorblent {

HeadlessHost::HeadlessHost(HeadlessOptions options)
    : m_options(std::move(options)), m_world(m_options.assetDir, m_options.seed, m_options.audio) {
    m_touches.reserve(FrameInput::kMaxTouches);
    m_world.platform.canvas = CanvasMetrics::For(m_options.screenWidth, m_options.screenHeight);
}

bool HeadlessHost::Start(std::string* error) {
    const std::string path = m_options.assetDir + "/" + m_options.sceneFile;
    std::string text, readError;
    std::vector<std::string> problems;
    if (!ReadTextFile(path, &text, &readError)) {
        problems.push_back(readError);
    } else {
        SceneLoadOptions loadOptions;
        loadOptions.isHandlerName = &Game::IsHandlerName;
        problems = LoadScene(text, path, loadOptions, m_scene);
    }
    if (problems.empty()) {
        m_game = std::make_unique<Game>(m_world.platform, m_scene);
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

FrameInput HeadlessHost::BuildInput(float unscaledDelta) {
    FrameInput input;
    m_realTime += static_cast<double>(unscaledDelta);
    input.unscaledDeltaTime = unscaledDelta;
    input.realTimeSinceStartup = m_realTime;
    input.tickCount = static_cast<std::uint32_t>(std::llround(m_realTime * 1000.0));
    input.screenWidth = m_options.screenWidth;
    input.screenHeight = m_options.screenHeight;
    input.keysHeld = m_keysHeld;
    input.keysDown = m_keysDown;
    m_keysDown = 0;
    for (HeldTouch& h : m_touches) {
        Touch t = h.touch;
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
    std::erase_if(m_touches, [](const HeldTouch& h) { return h.ended; });
    return input;
}

void HeadlessHost::Frame(float unscaledDelta) {
    const FrameInput input = BuildInput(unscaledDelta);
    if (onFrameInput) onFrameInput(input);
    m_world.time.BeginFrame(input);
    m_game->Tick();
    ++m_frameCount;
}

void HeadlessHost::Frames(int count, float unscaledDelta) {
    for (int i = 0; i < count; ++i) Frame(unscaledDelta);
}

void HeadlessHost::Run(float seconds, float unscaledDelta) {
    const int count = static_cast<int>(std::ceil(seconds / unscaledDelta - 1e-4f));
    Frames(count, unscaledDelta);
}

bool HeadlessHost::RunUntil(const std::function<bool()>& predicate, int maxFrames, float unscaledDelta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        Frame(unscaledDelta);
    }
    return predicate();
}

bool HeadlessHost::Press(std::string_view handler) { return m_game->CallHandler(handler); }

void HeadlessHost::KeyDown(Key key) {
    const std::uint32_t bit = 1u << static_cast<unsigned>(key);
    m_keysHeld |= bit;
    m_keysDown |= bit;
}

void HeadlessHost::KeyUp(Key key) { m_keysHeld &= ~(1u << static_cast<unsigned>(key)); }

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

void HeadlessHost::TouchEnd(int finger) {
    for (HeldTouch& h : m_touches)
        if (h.touch.fingerId == finger) h.ended = true;
}

void HeadlessHost::AppPause(bool paused) { m_game->OnAppPause(paused); }

bool HeadlessHost::Shown(std::string_view name) const {
    const Element* e = m_scene.Find(name);
    return e != nullptr && e->IsShown();
}

}  // namespace zorblent
