// Copies of files the game could not read, kept beside them before the next write replaces them, so
// a player or a support mail can still recover what was there: "<path>.damaged-1", "-2" and so on,
// the newest few kept. The damaged file itself stays in place until the new one is renamed over it,
// so a write that fails never leaves the player without the file.
#pragma once

#include <string>

namespace zorblent {

// At most this many copies of one file are kept; a newer one replaces the oldest.
inline constexpr int kMaxDamagedCopies = 5;

// The name of the n-th copy of `path`.
std::string DamagedCopyPath(const std::string& path, int n);

// Copies the file at `path` to the next numbered name and drops the oldest copies beyond the bound.
// A missing file is fine. False with `error` naming the file and the reason.
bool KeepDamagedFileAside(const std::string& path, std::string* error);

}  // namespace zorblent
