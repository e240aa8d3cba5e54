/*
 * Routes SDL's events to the session or the window, converting pointer positions to pixels on the
 * way. Handle dispatches by type, leaving keys to HandleKey and window events to
 * HandleWindowEvent. The result of either passes straight back through Handle and tells the caller
 * to follow a new size. A request to close only sets m_quit, which the caller reads through
 * QuitAsked.
 */
#include "hosts/desktop/SdlInput.h"

namespace zorblent {

bool SdlInput::HandleKey(const SDL_KeyboardEvent& event, bool down) {
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0;
    const SDL_Keycode key = event.keysym.sym;
    // While the shortcut matches, its repeats and releases stop here as well, so holding F11
    // switches only once.
    if (key == SDLK_F11 || (alt && key == SDLK_RETURN)) {
        // The game's full-screen option, so the options' switch and the next start agree with it.
        if (!down || event.repeat != 0) return false;
        m_session.FullScreenKey();
        return true;
    }
    // By the key's place, which the player's bindings name: a binding stays with the key that
    // was pressed for it whatever the keyboard's layout.
    m_session.KeyboardKey(static_cast<int>(event.keysym.scancode), down, event.repeat != 0);
    return false;
}

bool SdlInput::HandleWindowEvent(const SDL_WindowEvent& event) {
    bool resized = false;
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_focused = event.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimized = false;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            m_session.Hover({}, false);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A move to another display can change the pixel density without changing the window's
        // size in points.
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            m_window.UpdateSize();
            resized = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            m_quit = true;
            break;
        default:
            break;
    }
    // Worked out afresh after each window event because the two causes overlap: a minimised window
    // that gains focus stays paused until it is restored or maximised.
    m_session.SetAppPaused(!m_focused || m_minimized);
    return resized;
}

Vec2 SdlInput::MousePixels(int x, int y) const {
    // With a window of 540x960 points drawn at 1080x1920 pixels, (135, 240) becomes (270, 1440):
    // both are doubled, then y is measured from the bottom.
    return m_window.ToPixels(static_cast<float>(x), static_cast<float>(y));
}

bool SdlInput::Handle(const SDL_Event& event) {
    constexpr int kMouse = GameSession::kMouseFinger;
    // A touch screen also sends mouse events of its own, which its fingers' events already carry.
    const bool leftButton = event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT;
    const SDL_TouchFingerEvent& finger = event.tfinger;
    switch (event.type) {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            return HandleWindowEvent(event.window);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(event.key, event.type == SDL_KEYDOWN);
        case SDL_MOUSEBUTTONDOWN:
            if (leftButton) m_session.PointerDown(kMouse, MousePixels(event.button.x, event.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (leftButton) m_session.PointerUp(kMouse, MousePixels(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // Hover follows the mouse whether or not a button is held; a drag is reported only
            // while the left one is.
            m_session.Hover(MousePixels(event.motion.x, event.motion.y), true);
            if ((event.motion.state & SDL_BUTTON_LMASK) != 0)
                m_session.PointerMove(kMouse, MousePixels(event.motion.x, event.motion.y));
            break;
        case SDL_FINGERDOWN:
            // Finger positions arrive as fractions of the window, so they need a different
            // conversion from the mouse's.
            m_session.TouchDown(finger.fingerId, m_window.NormalisedToPixels(finger.x, finger.y));
            break;
        case SDL_FINGERMOTION:
            m_session.TouchMove(finger.fingerId, m_window.NormalisedToPixels(finger.x, finger.y));
            break;
        case SDL_FINGERUP:
            m_session.TouchUp(finger.fingerId, m_window.NormalisedToPixels(finger.x, finger.y));
            break;
        default:
            break;
    }
    return false;
}

}  // namespace zorblent
