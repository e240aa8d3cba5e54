/*
 * Copies one file's text between the memory file system and the browser's storage, with m_stored
 * as the text last known to be in both. Restore goes first: a Sync before it could store the
 * file's present text over the saved entry.
 */
#include "hosts/web/StoredFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include "engine/base/TextFile.h"
#include "hosts/web/WebStorage.h"

namespace zorblent {

void StoredFile::Restore() {
    const std::size_t slash = m_path.rfind('/');
    // Makes only the last folder, not its parents: "/a/b.txt" gives "/a". An existing folder just
    // makes mkdir fail, which is ignored.
    if (slash != std::string::npos && slash > 0) ::mkdir(m_path.substr(0, slash).c_str(), 0755);
    std::string error;
    const std::optional<std::string> text = ReadWebStorage(m_storageName, &error);
    if (!error.empty()) std::fprintf(stderr, "zorblent: %s\n", error.c_str());
    if (!text) return;
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out << *text;
    m_stored = *text;
}

void StoredFile::Sync() {
    std::string text, readError;
    if (!ReadTextFile(m_path, &text, &readError) || text == m_stored) return;
    std::string error;
    if (WriteWebStorage(m_storageName, text, &error)) {
        m_stored = std::move(text);
        // Forgotten on success, so the same refusal is logged again if it returns later.
        m_loggedError.clear();
    } else if (error != m_loggedError) {
        std::fprintf(stderr, "zorblent: %s\n", error.c_str());
        m_loggedError = error;
    }
}

}  // namespace zorblent
