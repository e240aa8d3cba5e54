// A file that an engine piece keeps in the module's memory-backed file system (the local game
// services' services.txt), kept in step with an entry of the browser's storage, so it outlives
// the page: restored before the piece reads it, stored again whenever the host finds it changed.
// A refused write is logged once for each new reason; the file in memory is kept.
#pragma once

#include <string>

namespace zorblent {

class StoredFile {
public:
    StoredFile(std::string path, std::string storageName)
        : m_path(std::move(path)), m_storageName(std::move(storageName)) {}

    // Writes the stored text, if there is one, to the file (its folder made first).
    void Restore();
    // Stores the file's text if it differs from what was last stored.
    void Sync();

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_storageName;
    std::string m_stored;
    std::string m_loggedError;
};

}  // namespace zorblent
