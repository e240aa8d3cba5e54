// The values the saved progress may hold: each known key's type, and the range of the counts, times
// and choices among them. A value outside them is damage (an edited or corrupted file), read as the
// key's default, never as a count that overflows or a time that can never be beaten.
#pragma once

#include "platform/Preferences.h"

namespace zorblent {

// Why `value` may not be saved under `key`, or null when it may (keys the game does not know pass).
const char* SavedValueProblem(std::string_view key, const PreferenceValue& value);

}  // namespace zorblent
