// Writing a file so that a crash or power cut mid-write leaves either the old file or the new one,
// never a torn one: the bytes go to a temporary file beside it, are synced, and the temporary file
// is renamed over the old one (and the folder synced, so the rename itself lasts).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zorblent {

// Who may read the file: OwnerOnly for what holds a secret (the score server's device secret).
enum class FileAccess { Shared, OwnerOnly };

// `temporary` is the file written first, beside `path`. False with `error` naming the file and the
// reason; nothing is left behind on failure.
bool WriteFileAtomically(const std::string& path, const std::string& temporary, std::string_view bytes,
                         std::string* error, FileAccess access = FileAccess::Shared);
// The same with the file's bytes given as pieces written one after another, never joined in memory.
bool WriteFileAtomically(const std::string& path, const std::string& temporary,
                         std::span<const std::string_view> pieces, std::string* error,
                         FileAccess access = FileAccess::Shared);
// A temporary name beside `path` that no other writer (process or thread) uses at the same time.
std::string UniqueTemporaryName(const std::string& path);

}  // namespace zorblent
