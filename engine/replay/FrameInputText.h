// One frame's input snapshot as the fields of a recording's "frame" line:
//
//   frame dt=0.016666668 real=1.2500001 tick=1250 w=1080 h=1920 held=A+Left down=A touch=0,540,960,began
//
// dt is the unscaled frame delta, real the real time since start-up, tick the millisecond tick
// count, w and h the screen size; safe=left,right,top,bottom the unsafe borders, held and down the
// keys held and gone down this frame, code the keyboard's key that went down first (its USB HID
// usage, what a key binding takes), and one touch=finger,x,y,phase per touch. Numbers are written
// exactly, so parsing a written line gives back the same snapshot bit for bit. Fields that are at
// their defaults (no safe borders, no keys, no key code, no touches) are left out.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/FrameInput.h"

namespace zorblent {

// "Space", "Return", "Escape", "A", "D", "G", "U", "F", "C", "Left", "Right".
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
// "began", "moved", "stationary", "ended", "canceled".
std::string_view TouchPhaseName(TouchPhase phase);

// Appends the fields (not the word "frame"), separated by single spaces.
void AppendFrameInput(std::string& out, const FrameInput& input);

// Reads the fields after the word "frame"; a field that is not given keeps the snapshot's default.
// False with a message naming the field on a bad, unknown or repeated field, or too many touches.
bool ParseFrameInput(std::span<const std::string_view> fields, FrameInput* input, std::string* error);

}  // namespace zorblent
