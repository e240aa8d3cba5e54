// Fingers on the screen between two frames, turned into the touch phases of one frame's input:
// Began in the frame after the finger went down, then Moved or Stationary, Ended (or Canceled)
// once after it left. A finger that goes down and up between two frames still shows Began first
// and Ended in the next frame, so no tap is lost on a slow frame.
#pragma once

#include <array>

#include "platform/FrameInput.h"

namespace zorblent {

class TouchTracker {
public:
    void Down(int finger, Vec2 position);
    void Move(int finger, Vec2 position);
    void Up(int finger, Vec2 position);
    void CancelAll();
    // Writes this frame's touches into `input` and moves every finger on to its next phase.
    void Fill(FrameInput& input);
    bool AnyDown() const;

private:
    struct Finger {
        int id = 0;
        Vec2 position;
        bool used = false;
        bool began = false;  // Began not yet reported
        bool moved = false;
        bool released = false;  // Ended (or Canceled) to report
        bool canceled = false;
    };
    Finger* Find(int finger);
    std::array<Finger, FrameInput::kMaxTouches> m_fingers{};
};

}  // namespace zorblent
