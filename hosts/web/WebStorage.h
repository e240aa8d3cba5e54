// The browser's storage of small named texts (the saved progress): the page's local storage, read
// and written whole. A full or refused storage (private windows, quota) is an error with the
// browser's reason, never a stop: the caller keeps what it has in memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorblent {

// The text stored under `name`; nothing when there is none or the storage cannot be read (the
// reason, if any, in `error`).
std::optional<std::string> ReadWebStorage(std::string_view name, std::string* error);
// Replaces the text under `name`; false with the browser's reason.
bool WriteWebStorage(std::string_view name, std::string_view text, std::string* error);

}  // namespace zorblent
