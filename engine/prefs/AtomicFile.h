// Writing the player's small files so that a crash or power cut mid-write leaves either the old
// file or the new one, never a torn one: the text goes to a temporary file beside the target,
// is synced, and is renamed over it; then the folder is synced so the rename itself lasts.
#pragma once

#include <string>
#include <string_view>

namespace zorblent {

// False with an error naming the file and the reason.
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string* error);
// Moves a file that could not be read out of the way ("<path>.damaged", replacing an earlier
// one), so that the next write does not destroy what the player had. A missing file is fine.
bool KeepDamagedFileAside(const std::string& path, std::string* error);

}  // namespace zorblent
