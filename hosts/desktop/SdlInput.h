// The window's events as the session's input: the mouse (finger 0) and the touch screen's fingers
// in the window's pixels, the keyboard's keys by their place (the player's bindings read them),
// focus and minimising as the app's pause, and the few events that are the window's own (closing
// it, resizing it, and F11 or Alt+Return, which switch the game's full-screen option).
#pragma once

#include <SDL.h>

#include "hosts/desktop/SdlWindow.h"
#include "session/GameSession.h"

namespace zorblent {

class SdlInput {
public:
    SdlInput(SdlWindow& window, GameSession& session) : m_window(window), m_session(session) {}

    // True when the window's size in pixels changed with the event (the host's canvas follows).
    bool Handle(const SDL_Event& event);
    bool QuitAsked() const { return m_quit; }
    void AskQuit() { m_quit = true; }
    bool Minimized() const { return m_minimized; }

private:
    bool HandleWindowEvent(const SDL_WindowEvent& event);
    bool HandleKey(const SDL_KeyboardEvent& event, bool down);
    Vec2 MousePixels(int x, int y) const;

    SdlWindow& m_window;
    GameSession& m_session;
    bool m_focused = true, m_minimized = false, m_quit = false;
};

}  // namespace zorblent
