/*
 * Streams into a ".part" file and renames it over the target on Commit. Until then the old file is
 * untouched, and the destructor drops what was not committed. Commit can succeed only once, since
 * it closes the stream it needs open.
 */
#include "engine/storage/ReplacedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zorblent {

ReplacedFile::ReplacedFile(std::string path)
    : m_path(std::move(path)),
      m_temporary(m_path + ".part"),
      m_stream(m_temporary, std::ios::binary | std::ios::trunc) {}

ReplacedFile::~ReplacedFile() {
    if (m_committed) return;
    m_stream.close();
    std::remove(m_temporary.c_str());
}

bool ReplacedFile::Commit(std::string* error) {
    if (!m_stream.is_open()) {
        *error = m_temporary + ": cannot be written";
        return false;
    }
    // Closing flushes the last buffered bytes and may fail itself, so the check comes after it; an
    // earlier failed write still shows there too.
    m_stream.close();
    if (m_stream.fail()) {
        *error = m_path + ": writing failed (is the disk full?)";
        std::remove(m_temporary.c_str());
        return false;
    }
    if (std::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        *error = m_path + ": " + std::strerror(errno);
        std::remove(m_temporary.c_str());
        return false;
    }
    m_committed = true;
    return true;
}

}  // namespace zorblent
