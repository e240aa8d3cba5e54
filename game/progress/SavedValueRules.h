// The values the saved progress may hold: each known key's type, and the range of the counts, times
// and choices among them. A value outside them is damage (an edited or corrupted file), read as the
// key's default, never as a count that overflows or a time that can never be beaten.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Preferences.h"

namespace zorblent {

// Why `value` may not be saved under `key`, or null when it may (keys the game does not know pass).
const char* SavedValueProblem(std::string_view key, const PreferenceValue& value);

// The range a key of the catalogue (kSavedKeys in PreferenceKeys.h) holds its values to. Every key
// has one: a key added without its rule is refused every value, and a test names it.
enum class SavedRange {
    Flag,          // an int where only zero versus non-zero matters: any value
    Count,         // an int of at least 0
    Language,      // a PlatformLanguage number
    ReviewAnswer,  // a ReviewStatus number
    Time,          // a finite float of at least 0 seconds
    Unread,        // neither read nor written (still deleted by a reset)
    Volume,        // an int of 0 to 10 steps
    Switch,        // an int of exactly 0 or 1
    AudioOffset,   // milliseconds, -500 to 500
    KeyCode,       // a keyboard key a player may bind: 0 to 511, not Escape
};
// The rule of a key's base name (an indexed key's, without its index); empty when it has none.
std::optional<SavedRange> SavedRangeOf(std::string_view baseName);

}  // namespace zorblent
