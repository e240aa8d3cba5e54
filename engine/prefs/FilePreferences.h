// The desktop's preferences store: the in-memory map, read from and written to a small text file in
// the player's data folder. A flush writes the whole map to a temporary file beside it, syncs it and
// renames it over the old one, so a crash or power cut mid-write leaves either the old or the new
// file, never a torn one, and the player is never left without a progress file.
//
// The file is one value per line, "int Coins = 120" or "float BestTime0 = 61.25", after a header
// line; floats are written in their shortest exact form, so they read back bit for bit. A damaged
// file never stops the game: every good line is kept, every bad one is reported with its line
// number (a line the game's value rule refuses, such as a negative count, counts as bad and its key
// reads as absent), and a copy of the damaged file is kept aside, numbered (engine/storage/
// DamagedCopies.h), before the first write replaces it, so nothing the player had is silently
// thrown away.
#pragma once

#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"

namespace zorblent {

class FilePreferences : public MemoryPreferences {
public:
    explicit FilePreferences(std::string path, PreferenceValueRule rule = nullptr)
        : m_path(std::move(path)), m_rule(rule) {}

    // Reads the file; a missing file is a first start, not a problem. Returns the problems found.
    std::vector<std::string> Load();
    // Creates a missing data folder. On failure nothing is lost from memory and the next flush tries again.
    bool Flush() override;

    const std::string& Path() const { return m_path; }
    const std::string& LastError() const { return m_lastError; }

    // The problems of one file reported line by line; the rest are counted in a last line.
    static constexpr std::size_t kMaxReportedProblems = 50;

    // The file's text for the current values, and the parse of such a text (for tests and tools).
    static std::string Serialize(const MemoryPreferences& values);
    static std::vector<std::string> Parse(std::string_view text, std::string_view fileName, MemoryPreferences& into,
                                          PreferenceValueRule rule = nullptr);

private:
    std::string m_path;
    PreferenceValueRule m_rule = nullptr;
    std::string m_lastError;
    bool m_keepDamagedFile = false;
};

}  // namespace zorblent
