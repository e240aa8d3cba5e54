// The window's events as the session's input: the mouse (finger 0) and the touch screen's fingers
// in the window's pixels, the keyboard's keys by their place (the player's bindings read them),
// focus and minimising as the app's pause, and the few events that are the window's own (closing
// it, resizing it, and F11 or Alt+Return, which switch the game's full-screen option).
// While the name prompt is open, SDL's text input carries the typing: characters as the keyboard
// layout and the input method make them (SDL_TEXTINPUT), the input method's text being composed
// (SDL_TEXTEDITING, its window placed beside the field), Backspace, a paste, and Return and Escape.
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
    // Text input on over the field's box (pixels from the bottom left), or off.
    void StartTextEntry(Vec2 boxMin, Vec2 boxMax);
    void StopTextEntry();

private:
    bool HandleWindowEvent(const SDL_WindowEvent& event);
    bool HandleKey(const SDL_KeyboardEvent& event, bool down);
    void HandleTextKey(const SDL_KeyboardEvent& event, bool down);
    Vec2 MousePixels(int x, int y) const;

    SdlWindow& m_window;
    GameSession& m_session;
    bool m_focused = true, m_minimized = false, m_quit = false;
};

}  // namespace zorblent
