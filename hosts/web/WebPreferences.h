// The web's preferences store: the in-memory map, kept in the browser's storage as the very text of
// the desktop's progress.txt, written whole at each flush. A damaged text is read as far as it
// goes (every bad line reported) and kept aside under its own name before the first write
// replaces it; a refused write (a full or refused storage) is reported in the log, once for each
// new reason, and leaves every value in memory for the next flush.
#pragma once

#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"

namespace zorblent {

class WebPreferences : public MemoryPreferences {
public:
    explicit WebPreferences(std::string name) : m_name(std::move(name)) {}

    // Reads the stored text; none stored is a first visit, not a problem. Returns the problems.
    std::vector<std::string> Load();
    bool Flush() override;
    const std::string& LastError() const { return m_lastError; }

private:
    std::string m_name;
    std::string m_lastError;
    std::string m_loggedError;
    std::string m_damagedText;  // kept aside by the first flush
};

}  // namespace zorblent
