// The desktop's preferences store: the in-memory map, read from and written to a small text file in
// the player's data folder. A flush writes the whole map to a temporary file beside it, syncs it and
// renames it over the old one, so a crash or power cut mid-write leaves either the old or the new
// file, never a torn one.
//
// The file is one value per line, "int Coins = 120" or "float BestTime0 = 61.25", after a header
// line; floats are written in their shortest exact form, so they read back bit for bit. A damaged
// file never stops the game: every good line is kept, every bad one is reported with its line
// number, and the damaged file is kept aside (renamed with ".damaged") before the first write
// replaces it, so nothing the player had is silently thrown away.
#pragma once

#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"

namespace zorblent {

class FilePreferences : public MemoryPreferences {
public:
    explicit FilePreferences(std::string path) : m_path(std::move(path)) {}

    // Reads the file; a missing file is a first start, not a problem. Returns the problems found.
    std::vector<std::string> Load();
    bool Flush() override;

    const std::string& Path() const { return m_path; }
    const std::string& LastError() const { return m_lastError; }

    // The file's text for the current values, and the parse of such a text (for tests and tools).
    static std::string Serialize(const MemoryPreferences& values);
    static std::vector<std::string> Parse(std::string_view text, std::string_view fileName, MemoryPreferences& into);

private:
    std::string m_path;
    std::string m_lastError;
    bool m_keepDamagedFile = false;
};

}  // namespace zorblent
