#include "hosts/desktop/SdlWindow.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdlib>

#include "hosts/desktop/LaunchClock.h"

namespace zorblent {

namespace {

constexpr const char* kComposeFile = "XCOMPOSEFILE";

// Shrinks a portrait size to fit the usable area of the display, keeping its proportions.
void FitToDisplay(int* width, int* height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float fit = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(*width),
                                static_cast<float>(usable.h) * 0.95f / static_cast<float>(*height)});
    *width = std::max(1, static_cast<int>(static_cast<float>(*width) * fit));
    *height = std::max(1, static_cast<int>(static_cast<float>(*height) * fit));
}

}  // namespace

bool StartSdlVideo(std::string* error) {
    // The mouse is the mouse and a touch is a touch: the game tells them apart itself.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // On X11, SDL opens an input method, which reads the locale's whole compose table (thousands
    // of lines, twice: some 15 ms of the start) for composing typed text; the game takes no text.
    // Unless the player has chosen a table, the input method gets an empty one. The variable
    // goes again at once, so nothing the game starts (the browser of an opened link) inherits it.
    const bool emptyCompose = std::getenv(kComposeFile) == nullptr && setenv(kComposeFile, "/dev/null", 0) == 0;
    const bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (emptyCompose) unsetenv(kComposeFile);
    if (!started) {
        *error = SDL_GetError();
        return false;
    }
    TraceStartup("SDL video started");
    return true;
}

SdlWindow::~SdlWindow() {
    if (m_context != nullptr) SDL_GL_DeleteContext(m_context);
    if (m_window != nullptr) SDL_DestroyWindow(m_window);
}

bool SdlWindow::Open(const WindowOptions& options, std::string* error) {
    // On X11, SDL makes the GL ES context through GLX when the driver offers it there (Mesa does)
    // and through EGL otherwise. Under a software renderer GLX is the cheaper: it hands each frame to
    // the X server in shared memory, where Mesa's EGL writes it down the socket (about 1 ms more CPU
    // a frame at 720x1280).
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    int width = options.width, height = options.height;
    FitToDisplay(&width, &height);
    SDL_Rect display{0, 0, width, height};
    SDL_GetDisplayBounds(0, &display);
    m_rasteriser.Choose(static_cast<long>(std::max(display.w, width)) * std::max(display.h, height), SDL_GetCPUCount());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow("Zorblent", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    m_context = m_window != nullptr ? SDL_GL_CreateContext(m_window) : nullptr;
    m_rasteriser.Release();
    if (m_window == nullptr) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (m_context == nullptr) {
        *error = std::string("cannot create an OpenGL ES 2 context: ") + SDL_GetError();
        return false;
    }
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    m_renderer = name != nullptr ? name : "";
    m_vsync = SDL_GL_SetSwapInterval(1) == 0;
    UpdateSize();
    m_probe.InstallWhenAsked();
    TraceStartup("window and GL context made");
    return true;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (m_window == nullptr) return;
    SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateSize();
}

void SdlWindow::UpdateSize() {
    SDL_GL_GetDrawableSize(m_window, &m_pixelWidth, &m_pixelHeight);
    SDL_GetWindowSize(m_window, &m_pointWidth, &m_pointHeight);
    m_pixelWidth = std::max(m_pixelWidth, 1);
    m_pixelHeight = std::max(m_pixelHeight, 1);
    m_pointWidth = std::max(m_pointWidth, 1);
    m_pointHeight = std::max(m_pointHeight, 1);
}

Vec2 SdlWindow::ToPixels(float windowX, float windowY) const {
    const float sx = static_cast<float>(m_pixelWidth) / static_cast<float>(m_pointWidth);
    const float sy = static_cast<float>(m_pixelHeight) / static_cast<float>(m_pointHeight);
    return {windowX * sx, static_cast<float>(m_pixelHeight) - windowY * sy};
}

Vec2 SdlWindow::NormalisedToPixels(float x, float y) const {
    return {x * static_cast<float>(m_pixelWidth), (1.0f - y) * static_cast<float>(m_pixelHeight)};
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

}  // namespace zorblent
