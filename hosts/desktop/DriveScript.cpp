/*
 * Runs a parsed script against the live host, one command at a time, from the hooks around each
 * frame. BeforeFrame gives the current line to the Run overload for its type: true moves on to the
 * next line within the same frame, false keeps the command for the next frame, with m_elapsed,
 * m_frames and m_phase telling it how far it has come. Captures are only requested there;
 * AfterRender takes them once the frame is drawn and clears the path, which lets the waiting
 * command finish. Fail stops the script and asks the host to quit.
 */
#include "hosts/desktop/DriveScript.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "devtools/ScriptParser.h"
#include "devtools/ShownTexts.h"
#include "platform/Layout.h"

namespace zorblent {

namespace {

double Seconds() {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

// The keyboard's keys that stand for the game's keys with the default bindings, in the order of Key.
constexpr std::array<SDL_Scancode, static_cast<std::size_t>(Key::Count)> kScancodes = {
    SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_A,    SDL_SCANCODE_D,    SDL_SCANCODE_G,
    SDL_SCANCODE_U,     SDL_SCANCODE_F,      SDL_SCANCODE_C,      SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT};

// How long an "until" waits on the desktop when the line does not say: its frames take real time.
constexpr double kDefaultUntilSeconds = 10.0;

}  // namespace

bool DriveScript::Load(const std::string& path, std::string* error) {
    std::string text;
    return ReadScriptText(path, &text, error) && Use(text, path, error);
}

bool DriveScript::Use(const std::string& script, const std::string& name, std::string* error) {
    m_path = name;
    m_lines.clear();
    std::istringstream in(script);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        ScriptLine parsed;
        std::string why;
        if (!ParseScriptLine(text, ScriptHost::Desktop, &parsed, &why)) {
            *error = name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        // Lines that parse to no command are dropped but still counted, so the stored numbers stay
        // those of the script's text.
        if (!std::holds_alternative<std::monostate>(parsed.command))
            m_lines.push_back({std::move(parsed.command), number});
    }
    return true;
}

void DriveScript::Fail(DesktopHost& host, const std::string& why) {
    // m_next moves on only after a command is done, so it still points at the one that is failing.
    // Past the last line there is none to name, and the number is 0.
    const int number = m_next < m_lines.size() ? m_lines[m_next].number : 0;
    std::fprintf(stderr, "%s:%d: %s\n", m_path.c_str(), number, why.c_str());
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
    // Scales pixels to window points, which differ on high-density displays: in a window 800
    // points and 1600 pixels wide, pixel 400 becomes point 200.
    e.button.x =
        static_cast<int>(pixel.x * static_cast<float>(pointW) / static_cast<float>(host.window().PixelWidth()));
    // The y axis is turned over as well, since the pixel counts from the bottom and SDL's events
    // from the top: with 1200 pixels on 600 points, pixel 300 becomes (1200 - 300) * 600 / 1200 =
    // 450.
    e.button.y = static_cast<int>((static_cast<float>(host.window().PixelHeight()) - pixel.y) *
                                  static_cast<float>(pointH) / static_cast<float>(host.window().PixelHeight()));
    SDL_PushEvent(&e);
}

void DriveScript::PushKey(Key key, bool down, DesktopHost& host) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = host.window().Id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = kScancodes[static_cast<std::size_t>(key)];
    // The key code follows from the scancode through the current keyboard layout, so the two agree
    // as they do for a real key press.
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    SDL_PushEvent(&e);
}

void DriveScript::Touches::Push(int finger, float x, float y, bool down) {
    // Remembered because TouchEnd is given no position and lifts the finger at this one.
    m_x = x, m_y = y;
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.windowID = host->window().Id();
    e.tfinger.fingerId = finger;
    // SDL's touch positions run from 0 to 1 across the window, with y from the top: y = 300 of
    // 1200 pixels gives 1 - 0.25 = 0.75.
    e.tfinger.x = x / static_cast<float>(host->window().PixelWidth());
    e.tfinger.y = 1.0f - y / static_cast<float>(host->window().PixelHeight());
    e.tfinger.pressure = down ? 1.0f : 0.0f;
    SDL_PushEvent(&e);
}

// Refreshes the command's age in seconds and frames before running it, so the Run overloads can
// compare both with their limits. A command type without an overload of its own falls to the
// header's template, which fails.
bool DriveScript::Step(DesktopHost& host, const Command& c) {
    m_elapsed = Seconds() - m_commandStart;
    m_frames = host.FrameCount() - m_commandFrame;
    return std::visit([&](const auto& command) { return Run(host, command); }, c);
}

bool DriveScript::Run(DesktopHost&, const AdvanceCommand& c) {
    // The count is 0 on the command's first call, so advancing by 0 frames is done at once and
    // lets the next line run in the same frame.
    return m_frames >= c.frames;
}

bool DriveScript::Run(DesktopHost&, const WaitCommand& c) {
    return m_elapsed >= static_cast<double>(c.seconds);
}

bool DriveScript::Run(DesktopHost& host, const ClickCommand& c) {
    const Element* e = host.session().ShownScene().Find(c.element);
    // The element has to be shown only for the press. It may be hidden by what the press causes,
    // but it must still exist in later phases, because its position is worked out again for the
    // release.
    if (e == nullptr || (m_phase == 0 && !e->IsShown())) {
        Fail(host, "no shown element " + c.element + " to click");
        return false;
    }
    const ElementGeometry g = ComputeGeometry(*e, host.canvas());
    // The middle of the element's own rectangle, taken through its transform, so that it is also
    // right for a scaled or rotated element.
    const Vec2 middle = g.localToScreen.Apply({(g.rectMin.x + g.rectMax.x) * 0.5f, (g.rectMin.y + g.rectMax.y) * 0.5f});
    // Down in one frame, up two frames later: the game sees the touch begin and end.
    if (m_phase == 0) PushMouse(host, middle, true);
    if (m_phase == 2) PushMouse(host, middle, false);
    // Phases 0 to 3 take one frame each: press, pause, release, pause. The command is done in
    // phase 3, so the next one starts a frame after the release.
    return ++m_phase > 3;
}

bool DriveScript::Run(DesktopHost& host, const KeyCommand& c) {
    // A lone down or up is one event and done at once; after a down, the key stays held until a
    // later command lifts it.
    if (c.action != KeyAction::Tap) {
        PushKey(c.key, c.action == KeyAction::Down, host);
        return true;
    }
    // As a click: down in one frame, up two frames later.
    if (m_phase == 0) PushKey(c.key, true, host);
    if (m_phase == 2) PushKey(c.key, false, host);
    return ++m_phase > 3;
}

bool DriveScript::Run(DesktopHost&, const AutoplayCommand& c) {
    m_autoplay.SetMode(c.mode, c.missAfterSeconds);
    return true;
}

bool DriveScript::Run(DesktopHost& host, const EchoCommand& c) {
    Json line = {{"frame", host.FrameCount()}, {"echo", c.text}};
    // Invalid UTF-8 in the text is replaced, where the default handler would throw. The flush lets
    // a program reading the output through a pipe see the line immediately.
    std::printf("%s\n", line.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    return true;
}

bool DriveScript::Evaluate(DesktopHost& host, const Query& query, Json* result) {
    if (query.kind != QueryKind::State) {
        Fail(host, "not a query of the desktop host");
        return false;
    }
    *result = {{"state", GameStateName(host.game().m_gameState)}};
    return true;
}

bool DriveScript::Run(DesktopHost& host, const Query& c) {
    Json result;
    if (!Evaluate(host, c, &result)) return false;
    Json line = {{"frame", host.FrameCount()}};
    line.update(result);
    std::printf("%s\n", line.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    return true;
}

bool DriveScript::Run(DesktopHost& host, const ExpectCommand& c) {
    Json actual;
    if (!Evaluate(host, c.query, &actual)) return false;
    // Evaluate's answer is an object with a single member; only that member's value is compared,
    // not its name.
    actual = actual.begin().value();
    if (actual == c.expected) return true;
    Fail(host, "expected " + c.expected.dump() + ", got " + actual.dump());
    return false;
}

bool DriveScript::Run(DesktopHost& host, const UntilCommand& c) {
    Json actual;
    // Both a failed query and a match end up here, and m_failed tells them apart: false after a
    // failure, true for a match.
    if (!Evaluate(host, c.query, &actual) || actual.begin().value() == c.expected) return !m_failed;
    // A negative limit means that the line gave none; 0 is a real limit.
    const double limit = c.withinSeconds >= 0.0f ? static_cast<double>(c.withinSeconds) : kDefaultUntilSeconds;
    if (m_elapsed > limit)
        Fail(host, "gave up waiting for " + c.expected.dump() + " after " + std::to_string(limit) + " s; it is " +
                       actual.begin().value().dump());
    return false;
}

bool DriveScript::Run(DesktopHost& host, const GoStateCommand& c) {
    host.game().SetGameState(c.state);
    return true;
}

bool DriveScript::Run(DesktopHost& host, const StageCommand& c) {
    host.game().SetDifficulty(static_cast<Difficulty>(c.stage));
    return true;
}

bool DriveScript::Run(DesktopHost& host, const QuitCommand&) {
    host.RequestQuit();
    return true;
}

bool DriveScript::Run(DesktopHost& host, const WaitMusicCommand& c) {
    AudioSource* music = host.game().m_musicCurrent;
    AudioClip* clip = music != nullptr ? music->Clip() : nullptr;
    // With no current music, or a source without a clip, there is nothing to wait for, so it
    // counts as loaded.
    const AudioDataLoadState state = clip != nullptr ? clip->LoadState() : AudioDataLoadState::Loaded;
    if (state == AudioDataLoadState::Loaded) {
        // How long the start button would have waited, for tests that compare a first and a later visit.
        std::printf("wait-music: ready after %ld frames\n", m_frames);
        std::fflush(stdout);
        return true;
    }
    // A failed load is reported at once instead of using up the frame limit.
    if (state == AudioDataLoadState::Failed)
        Fail(host, "the current music failed to load");
    else if (m_frames > c.frames)
        Fail(host, "the current music was not loaded after " + std::to_string(c.frames) + " frames (it is " +
                       (state == AudioDataLoadState::Loading ? "still being made" : "not even requested") + ")");
    return false;
}

bool DriveScript::Run(DesktopHost& host, const WatchEndedCommand& c) {
    // Asked first, so that a replay that has reached its end passes whether or not it still counts
    // as being watched.
    if (host.session().WatchedToTheEnd()) return true;
    if (!host.session().Watching()) Fail(host, "no replay is being watched");
    if (m_elapsed > static_cast<double>(c.seconds))
        Fail(host, "the replay did not end within " + std::to_string(c.seconds) + " s");
    return false;
}

bool DriveScript::Run(DesktopHost& host, const WaitTicketCommand& c) {
    const OnlineGameServices* online = host.session().services().online();
    if (online == nullptr) {
        Fail(host, "no score server is set: there are no round tickets");
        return false;
    }
    if (online->HoldsTicket(host.game().View().StageIndex())) return true;
    if (m_elapsed > static_cast<double>(c.seconds))
        Fail(host, "no round ticket for the stage came within " + std::to_string(c.seconds) + " s");
    return false;
}

bool DriveScript::Run(DesktopHost&, const CaptureCommand& c) {
    std::string& path = c.roundEnd ? m_roundEndPath : m_capturePath;
    if (m_phase == 0) path = c.path, m_phase = 1;
    // The path was stored in phase 0, and AfterRender empties it once the capture has been tried,
    // so the command takes at least until the next frame. A round-end capture keeps waiting until
    // a round ends.
    return path.empty();
}

bool DriveScript::Run(DesktopHost&, const CaptureTextsCommand& c) {
    m_captureTexts = c.on;
    return true;
}

bool DriveScript::Run(DesktopHost&, const CheckCullingCommand& c) {
    // For 3 frames this is true at counts 0, 1 and 2, and AfterRender compares each of those
    // frames. At 3 it is switched off before that frame is drawn.
    m_checkingCulling = m_frames < c.frames;
    return !m_checkingCulling;
}

bool DriveScript::Run(DesktopHost& host, const PrintCommand& c) {
    const Element* e = host.session().ShownScene().Find(c.element);
    if (e == nullptr) {
        Fail(host, "no element " + c.element);
        return false;
    }
    std::string text = e->text ? e->text->text : "";
    // Line breaks are written as a backslash and an n to keep the output on one line. The search
    // goes on 2 characters later, behind what was just put in.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
        text.replace(at, 1, "\\n");
    std::printf("print %s shown=%d text=%s\n", c.element.c_str(), e->IsShown() ? 1 : 0, text.c_str());
    std::fflush(stdout);
    return true;
}

bool DriveScript::Run(DesktopHost&, const PrintClipboardCommand&) {
    char* text = SDL_GetClipboardText();
    std::printf("clipboard: %s\n", text != nullptr ? text : "");
    std::fflush(stdout);
    // SDL allocates the clipboard's text, so SDL has to free it.
    SDL_free(text);
    return true;
}

void DriveScript::BeforeFrame(DesktopHost& host) {
    // Commands that finish at once follow each other within one frame; the first that has to wait,
    // or fails, ends the loop.
    while (!m_failed && m_next < m_lines.size()) {
        // A negative start marks a command that has not begun. One that waits keeps its start,
        // frame and phase from frame to frame; resetting them here each time would keep it from
        // ever finishing.
        if (m_commandStart < 0.0) {
            m_commandStart = Seconds();
            m_commandFrame = host.FrameCount();
            m_phase = 0;
        }
        if (!Step(host, m_lines[m_next].command)) break;
        ++m_next;
        m_commandStart = -1.0;
    }
    // With every line done the script ends the run, so a script without commands quits at its
    // first frame.
    if (m_next >= m_lines.size()) host.RequestQuit();
    m_touches.host = &host;
    m_autoplay.Play(host.game(), m_touches);
    // Taken after the commands have run, for AfterRender to compare with the state once the frame
    // is drawn.
    m_stateBeforeFrame = host.game().m_gameState;
}
void DriveScript::AfterRender(DesktopHost& host) {
    // Comes before the captures and leaves the frame drawn with culling on, as usual, so that they
    // read the normal picture.
    if (m_checkingCulling) CheckCulling(host);
    const bool roundEnded = m_stateBeforeFrame == GameState::Playing && host.game().m_gameState != GameState::Playing;
    // The path stays set through all frames until one that begins in Playing and ends in another
    // state.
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
    // Stops at the first part that fails. The texts come last because they need the image just
    // read and draw the frame again.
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
    // For shot.png the files beside it are shot.bare.png and shot.texts.json.
    const std::string stem = path.ends_with(".png") ? path.substr(0, path.size() - 4) : path;
    Renderer& renderer = host.renderer();
    RgbImage bare;
    renderer.SetTextsDrawn(false);
    host.RenderAgain();
    const bool drawn = renderer.Capture(&bare);
    // The texts are switched on and the frame is drawn again before the result is looked at, so
    // that even after a failed read the window shows the complete frame.
    renderer.SetTextsDrawn(true);
    host.RenderAgain();
    if (!drawn) {
        *error = "(cannot read the frame without texts back)";
        return false;
    }
    if (!WritePng(bare, stem + ".bare.png", error)) return false;
    const std::string json = ShownTextsJson(host.session().ShownScene(), host.fonts(), host.canvas(), frame.width,
                                            frame.height, PlatformLanguageName(host.game().m_language), m_layout);
    std::FILE* file = std::fopen((stem + ".texts.json").c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(json.data(), 1, json.size(), file) == json.size();
    // The close is checked too, because buffered data may reach the disk only then and a full disk
    // would show up here.
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (!written || !closed) *error = "(cannot write " + stem + ".texts.json)";
    return written && closed;
}

// Draws the same frame without and then with culling and compares the two: culling may save work
// but must not change a pixel. Culling is back on before any return.
void DriveScript::CheckCulling(DesktopHost& host) {
    Renderer& renderer = host.renderer();
    RgbImage everything, culled;
    renderer.SetCulling(false);
    host.RenderAgain();
    const bool drawn = renderer.Capture(&everything);
    renderer.SetCulling(true);
    // Covers the first drawing in magenta. Otherwise a pixel that the culled drawing leaves
    // untouched could still hold the first one's colour and pass as equal.
    renderer.Fill({1.0f, 0.0f, 1.0f, 1.0f});
    host.RenderAgain();
    if (!drawn || !renderer.Capture(&culled)) return Fail(host, "cannot read the frame back");
    long differing = 0;
    std::size_t first = 0;
    // Steps through 3 bytes a pixel. The same offsets are used in both images, so they must have
    // the same size.
    for (std::size_t i = 0; i < everything.pixels.size(); i += 3) {
        if (std::equal(&everything.pixels[i], &everything.pixels[i] + 3, &culled.pixels[i])) continue;
        // Keeps the pixel's index, not the byte's: byte 3000 is pixel 1000, which in a frame 640
        // wide is reported as (360, 1).
        if (differing++ == 0) first = i / 3;
    }
    if (differing == 0) return;
    const auto width = static_cast<std::size_t>(everything.width);
    Fail(host, "frame " + std::to_string(host.FrameCount()) + ": " + std::to_string(differing) +
                   " pixels differ with culling, the first at (" + std::to_string(first % width) + ", " +
                   std::to_string(first / width) + ") from the top left");
}

}  // namespace zorblent
