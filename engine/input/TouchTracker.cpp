/*
 * Records finger events as flags between frames and spends them in Fill, one phase per finger per
 * frame. A released finger keeps its slot until its end is reported, but Find passes over it, so
 * the same id can go down again in another slot meanwhile. AnyDown likewise ignores released
 * fingers.
 */
#include "engine/input/TouchTracker.h"

namespace zorblent {

TouchTracker::Finger* TouchTracker::Find(int finger) {
    for (Finger& f : m_fingers)
        if (f.used && f.id == finger && !f.released) return &f;
    return nullptr;
}

void TouchTracker::Down(int finger, Vec2 position) {
    if (Find(finger) != nullptr) return;
    for (Finger& f : m_fingers) {
        if (!f.used) {
            // The flags are used, began, moved, released and canceled, in that order. With every
            // slot in use the touch is not followed.
            f = {finger, position, true, true, false, false, false};
            return;
        }
    }
}

void TouchTracker::Move(int finger, Vec2 position) {
    if (Finger* f = Find(finger)) {
        f->position = position;
        f->moved = true;
    }
}

void TouchTracker::Up(int finger, Vec2 position) {
    if (Finger* f = Find(finger)) {
        f->position = position;
        f->released = true;
    }
}

void TouchTracker::CancelAll() {
    for (Finger& f : m_fingers) {
        if (f.used && !f.released) {
            f.released = true;
            f.canceled = true;
        }
    }
}

bool TouchTracker::AnyDown() const {
    for (const Finger& f : m_fingers)
        if (f.used && !f.released) return true;
    return false;
}

void TouchTracker::Fill(FrameInput& input) {
    input.touchCount = 0;
    for (Finger& f : m_fingers) {
        if (!f.used) continue;
        Touch t{f.id, f.position, TouchPhase::Stationary};
        if (f.began) {
            t.phase = TouchPhase::Began;  // a release in the same frame waits for the next one
            f.began = false;
        } else if (f.released) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            // The slot can be emptied here because t already holds the id and position.
            f = Finger{};
        } else if (f.moved) {
            t.phase = TouchPhase::Moved;
        }
        // Cleared after Began too: that touch already carries the latest position, so the move is
        // not reported again next frame.
        f.moved = false;
        input.AddTouch(t);
    }
}

}  // namespace zorblent
