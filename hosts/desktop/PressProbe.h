// What the input latency bench (tools/bench/latency.py) watches: with ZORBLENT_PRESS_PROBE=1 in
// the environment, every presented frame carries a small square in the window's top-left corner,
// white after an odd number of presses (keys, mouse buttons, fingers) and black after an even one.
// The count is taken as SDL reads the events from the display, and every event read is handed to
// the game before the frame that follows, so the first frame with the square turned is the first
// whose step saw the press: the bench times it from the press it injected to the picture on the
// display, at the display's end.
#pragma once

#include <SDL.h>

#include <atomic>

namespace zorblent {

class PressProbe {
public:
    PressProbe() = default;
    PressProbe(const PressProbe&) = delete;
    PressProbe& operator=(const PressProbe&) = delete;
    ~PressProbe();

    // Starts counting when the environment asks for the probe.
    void InstallWhenAsked();
    // Paints the square into the drawn frame, just before it is presented.
    void Draw(int pixelHeight) const;

private:
    static int Watch(void* self, SDL_Event* event);
    bool m_installed = false;
    std::atomic<unsigned> m_presses{0};
};

}  // namespace zorblent
