// The game's window: portrait by default, resizable, high-DPI aware, with an OpenGL ES 2 context
// and vsync. It remembers nothing between runs. Fullscreen toggles on the desktop's own resolution.
#pragma once

#include <SDL.h>

#include <string>

#include "hosts/desktop/PressProbe.h"
#include "hosts/desktop/SoftwareRasteriser.h"
#include "platform/Math.h"

namespace zorblent {

struct WindowOptions {
    int width = 540;  // in the desktop's points; the drawable may have more pixels on high-DPI screens
    int height = 960;
    bool fullscreen = false;
};

// Starts SDL's video and events as the game uses them. False with the reason.
bool StartSdlVideo(std::string* error);

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and makes its GL context current. False with the reason.
    bool Open(const WindowOptions& options, std::string* error);
    void SetFullscreen(bool fullscreen);
    void Swap() {
        m_probe.Draw(m_pixelHeight);
        SDL_GL_SwapWindow(m_window);
    }

    // Size of the drawable in pixels.
    int PixelWidth() const { return m_pixelWidth; }
    int PixelHeight() const { return m_pixelHeight; }
    // Re-reads the drawable size (after a resize or a move to another screen).
    void UpdateSize();
    // A point in window coordinates (points, origin top left) as pixels from the bottom left.
    Vec2 ToPixels(float windowX, float windowY) const;
    // A touch position normalised to the window (0..1, origin top left) as pixels from the bottom left.
    Vec2 NormalisedToPixels(float x, float y) const;

    bool VsyncOn() const { return m_vsync; }
    // The GL driver's name, and the rasteriser threads a software driver was given.
    const std::string& RendererName() const { return m_renderer; }
    const std::string& RasteriserThreads() const { return m_rasteriser.Note(); }
    int RefreshRate() const;
    std::uint32_t Id() const { return SDL_GetWindowID(m_window); }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    int m_pixelWidth = 0, m_pixelHeight = 0;
    int m_pointWidth = 0, m_pointHeight = 0;
    bool m_vsync = false;
    SoftwareRasteriserThreads m_rasteriser;
    PressProbe m_probe;
    std::string m_renderer;
};

}  // namespace zorblent
