#include "hosts/desktop/DriveScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "devtools/ShownTexts.h"
#include "platform/Layout.h"

namespace zorblent {

namespace {

double Seconds() {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

SDL_Keycode KeyNamed(const std::string& name) {
    if (name == "space") return SDLK_SPACE;
    if (name == "return") return SDLK_RETURN;
    if (name == "escape") return SDLK_ESCAPE;
    if (name == "a") return SDLK_a;
    if (name == "d") return SDLK_d;
    if (name == "left") return SDLK_LEFT;
    if (name == "right") return SDLK_RIGHT;
    return SDLK_UNKNOWN;
}

}  // namespace

bool DriveScript::Load(const std::string& path, std::string* error) {
    m_path = path;
    return ReadDriveScript(path, &m_commands, error);
}

void DriveScript::Use(const std::string& script, const std::string& name) {
    m_path = name;
    m_commands = ParseDriveScript(script);
}

void DriveScript::Fail(DesktopHost& host, const Command& c, const std::string& why) {
    std::fprintf(stderr, "%s:%d: %s\n", m_path.c_str(), c.line, why.c_str());
    m_failed = true;
    host.RequestQuit();
}

void DriveScript::PushMouse(DesktopHost& host, Vec2 pixel, bool down) {
    // The event carries window coordinates, as the desktop would send them.
    int pointW = 0, pointH = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(host.window().Id()), &pointW, &pointH);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = host.window().Id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x =
        static_cast<int>(pixel.x * static_cast<float>(pointW) / static_cast<float>(host.window().PixelWidth()));
    e.button.y = static_cast<int>((static_cast<float>(host.window().PixelHeight()) - pixel.y) *
                                  static_cast<float>(pointH) / static_cast<float>(host.window().PixelHeight()));
    SDL_PushEvent(&e);
}

void DriveScript::PushKey(const std::string& name, bool down, DesktopHost& host) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = host.window().Id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = KeyNamed(name);
    SDL_PushEvent(&e);
}

void DriveScript::Touches::Push(int finger, float x, float y, bool down) {
    m_x = x, m_y = y;
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.windowID = host->window().Id();
    e.tfinger.fingerId = finger;
    e.tfinger.x = x / static_cast<float>(host->window().PixelWidth());
    e.tfinger.y = 1.0f - y / static_cast<float>(host->window().PixelHeight());
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    SDL_PushEvent(&e);
}

bool DriveScript::SetAutoplay(DesktopHost& host, const Command& c) {
    AutoplayMode mode = AutoplayMode::Off;
    float missAfterSeconds = -1.0f;
    if (!ParseAutoplayCommand(c, &mode, &missAfterSeconds)) {
        Fail(host, c, "usage: autoplay on | off | miss-after SECONDS");
        return false;
    }
    m_autoplay.SetMode(mode, missAfterSeconds);
    return true;
}

bool DriveScript::MusicLoaded(DesktopHost& host, const Command& c, long frames) {
    const long limit = c.words.size() == 2 ? std::atol(c.words[1].c_str()) : 1200;
    AudioSource* music = host.game().m_musicCurrent;
    AudioClip* clip = music != nullptr ? music->Clip() : nullptr;
    const AudioDataLoadState state = clip != nullptr ? clip->LoadState() : AudioDataLoadState::Loaded;
    if (state == AudioDataLoadState::Loaded) {
        // How long the start button would have waited, for tests that compare a first and a later visit.
        std::printf("wait-music: ready after %ld frames\n", frames);
        std::fflush(stdout);
        return true;
    }
    if (state == AudioDataLoadState::Failed)
        Fail(host, c, "the current music failed to load");
    else if (frames > limit)
        Fail(host, c,
             "the current music was not loaded after " + std::to_string(limit) + " frames (it is " +
                 (state == AudioDataLoadState::Loading ? "still being made" : "not even requested") + ")");
    return false;
}

bool DriveScript::Step(DesktopHost& host, const Command& c) {
    const std::string& verb = c.words[0];
    const double elapsed = Seconds() - m_commandStart;
    const long frames = host.FrameCount() - m_commandFrame;
    if (verb == "wait-state" && c.words.size() >= 2) {
        const double limit = c.words.size() >= 3 ? std::atof(c.words[2].c_str()) : 10.0;
        if (GameStateName(host.game().m_gameState) == c.words[1]) return true;
        if (elapsed > limit)
            Fail(host, c,
                 "the game did not reach " + c.words[1] + " (it is in " +
                     std::string(GameStateName(host.game().m_gameState)) + ")");
        return false;
    }
    if (verb == "wait-music" && c.words.size() <= 2) return MusicLoaded(host, c, frames);
    if (verb == "go-state" && c.words.size() == 2) {
        GameState state = GameState::Invalid;
        if (GameStateNamed(c.words[1], &state)) {
            host.game().SetGameState(state);
            return true;
        }
        Fail(host, c, "no game state named " + c.words[1]);
        return false;
    }
    if (verb == "stage" && c.words.size() == 2) {
        const int stage = std::atoi(c.words[1].c_str());
        if (c.words[1].find_first_not_of("0123456789") != std::string::npos || stage >= kDifficultyCount) {
            Fail(host, c, "no stage " + c.words[1] + " (0 to " + std::to_string(kDifficultyCount - 1) + ")");
            return false;
        }
        host.game().SetDifficulty(static_cast<Difficulty>(stage));
        return true;
    }
    if (verb == "frames" && c.words.size() == 2) return frames >= std::atol(c.words[1].c_str());
    if (verb == "tap" && c.words.size() == 2) {
        const Element* e = host.session().ShownScene().Find(c.words[1]);
        if (e == nullptr || (m_phase == 0 && !e->IsShown())) {
            Fail(host, c, "no shown element " + c.words[1] + " to tap");
            return false;
        }
        const ElementGeometry g = ComputeGeometry(*e, host.canvas());
        const Vec2 middle =
            g.localToScreen.Apply({(g.rectMin.x + g.rectMax.x) * 0.5f, (g.rectMin.y + g.rectMax.y) * 0.5f});
        // Down in one frame, up two frames later: the game sees the touch begin and end.
        if (m_phase == 0) PushMouse(host, middle, true);
        if (m_phase == 2) PushMouse(host, middle, false);
        return ++m_phase > 3;
    }
    if (verb == "key" && c.words.size() == 2) {
        if (KeyNamed(c.words[1]) == SDLK_UNKNOWN) {
            Fail(host, c, "no key named " + c.words[1]);
            return false;
        }
        if (m_phase == 0) PushKey(c.words[1], true, host);
        if (m_phase == 2) PushKey(c.words[1], false, host);
        return ++m_phase > 3;
    }
    if (verb == "hold-key" && c.words.size() == 3) {
        if (m_phase == 0) PushKey(c.words[1], true, host), m_phase = 1;
        if (elapsed < std::atof(c.words[2].c_str())) return false;
        PushKey(c.words[1], false, host);
        return true;
    }
    if (verb == "capture" && c.words.size() == 2) {
        if (m_phase == 0) m_capturePath = c.words[1], m_phase = 1;
        return m_capturePath.empty();
    }
    if (verb == "capture-round-end" && c.words.size() == 2) {
        if (m_phase == 0) m_roundEndPath = c.words[1], m_phase = 1;
        return m_roundEndPath.empty();
    }
    if (verb == "watch-ended" && c.words.size() <= 2) {
        const double limit = c.words.size() == 2 ? std::atof(c.words[1].c_str()) : 10.0;
        if (host.session().WatchedToTheEnd()) return true;
        if (!host.session().Watching()) Fail(host, c, "no replay is being watched");
        if (elapsed > limit) Fail(host, c, "the replay did not end within " + std::to_string(limit) + " s");
        return false;
    }
    if (verb == "capture-texts" && c.words.size() == 2 && (c.words[1] == "on" || c.words[1] == "off")) {
        m_captureTexts = c.words[1] == "on";
        return true;
    }
    if (verb == "check-culling" && c.words.size() == 2) {
        m_checkingCulling = frames < std::atol(c.words[1].c_str());
        return !m_checkingCulling;
    }
    if (verb == "print" && c.words.size() == 2) {
        const Element* e = host.session().ShownScene().Find(c.words[1]);
        if (e == nullptr) {
            Fail(host, c, "no element " + c.words[1]);
            return false;
        }
        std::string text = e->text ? e->text->text : "";
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
            text.replace(at, 1, "\\n");
        std::printf("print %s shown=%d text=%s\n", c.words[1].c_str(), e->IsShown() ? 1 : 0, text.c_str());
        std::fflush(stdout);
        return true;
    }
    if (verb == "print-clipboard") {
        char* text = SDL_GetClipboardText();
        std::printf("clipboard: %s\n", text != nullptr ? text : "");
        std::fflush(stdout);
        SDL_free(text);
        return true;
    }
    if (verb == "autoplay") return SetAutoplay(host, c);
    if (verb == "quit") {
        host.RequestQuit();
        return true;
    }
    Fail(host, c, "unknown command: " + verb);
    return false;
}

void DriveScript::BeforeFrame(DesktopHost& host) {
    while (!m_failed && m_next < m_commands.size()) {
        if (m_commandStart < 0.0) {
            m_commandStart = Seconds();
            m_commandFrame = host.FrameCount();
            m_phase = 0;
        }
        if (!Step(host, m_commands[m_next])) break;
        ++m_next;
        m_commandStart = -1.0;
    }
    if (m_next >= m_commands.size()) host.RequestQuit();
    m_touches.host = &host;
    m_autoplay.Play(host.game(), m_touches);
    m_stateBeforeFrame = host.game().m_gameState;
}

void DriveScript::AfterRender(DesktopHost& host) {
    if (m_checkingCulling) CheckCulling(host);
    const bool roundEnded = m_stateBeforeFrame == GameState::Playing && host.game().m_gameState != GameState::Playing;
    if (!m_roundEndPath.empty() && roundEnded) {
        Capture(host, m_roundEndPath);
        m_roundEndPath.clear();
    }
    if (m_capturePath.empty()) return;
    Capture(host, m_capturePath);
    m_capturePath.clear();
}

void DriveScript::Capture(DesktopHost& host, const std::string& path) {
    RgbImage image;
    std::string error;
    if (!host.renderer().Capture(&image) || !WritePng(image, path, &error) ||
        (m_captureTexts && !CaptureTexts(host, image, path, &error))) {
        std::fprintf(stderr, "zorblent: cannot capture the frame to %s %s\n", path.c_str(), error.c_str());
        m_failed = true;
        host.RequestQuit();
    }
}

// The same frame drawn once more without its texts, then as usual again (that one is shown), and
// the texts the frame showed.
bool DriveScript::CaptureTexts(DesktopHost& host, const RgbImage& frame, const std::string& path, std::string* error) {
    const std::string stem = path.ends_with(".png") ? path.substr(0, path.size() - 4) : path;
    Renderer& renderer = host.renderer();
    RgbImage bare;
    renderer.SetTextsDrawn(false);
    host.RenderAgain();
    const bool drawn = renderer.Capture(&bare);
    renderer.SetTextsDrawn(true);
    host.RenderAgain();
    if (!drawn) {
        *error = "(cannot read the frame without texts back)";
        return false;
    }
    if (!WritePng(bare, stem + ".bare.png", error)) return false;
    const std::string json = ShownTextsJson(host.scene(), host.fonts(), host.canvas(), frame.width, frame.height,
                                            PlatformLanguageName(host.game().m_language), m_layout);
    std::FILE* file = std::fopen((stem + ".texts.json").c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(json.data(), 1, json.size(), file) == json.size();
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (!written || !closed) *error = "(cannot write " + stem + ".texts.json)";
    return written && closed;
}

void DriveScript::CheckCulling(DesktopHost& host) {
    Renderer& renderer = host.renderer();
    RgbImage everything, culled;
    renderer.SetCulling(false);
    host.RenderAgain();
    const bool drawn = renderer.Capture(&everything);
    renderer.SetCulling(true);
    renderer.Fill({1.0f, 0.0f, 1.0f, 1.0f});
    host.RenderAgain();
    const Command& c = m_commands[m_next];
    if (!drawn || !renderer.Capture(&culled)) return Fail(host, c, "cannot read the frame back");
    long differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < everything.pixels.size(); i += 3) {
        if (std::equal(&everything.pixels[i], &everything.pixels[i] + 3, &culled.pixels[i])) continue;
        if (differing++ == 0) first = i / 3;
    }
    if (differing == 0) return;
    const auto width = static_cast<std::size_t>(everything.width);
    Fail(host, c,
         "frame " + std::to_string(host.FrameCount()) + ": " + std::to_string(differing) +
             " pixels differ with culling, the first at (" + std::to_string(first % width) + ", " +
             std::to_string(first / width) + ") from the top left");
}

}  // namespace zorblent
