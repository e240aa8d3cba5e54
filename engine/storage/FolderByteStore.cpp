/*
 * Maps blob names to files in one folder and moves whole blobs in and out. Read, Write and Remove
 * go through PathOf, whose empty result marks a refused name, so a name with a slash or a leading
 * dot reaches no file. Writes are handed to WriteFileAtomically with the store's access mode.
 */
#include "engine/storage/FolderByteStore.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace zorblent {

namespace {

bool PlainName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;  // no "..", no hidden files
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::string FolderByteStore::PathOf(std::string_view name) const {
    if (!PlainName(name)) return {};
    return m_folder + "/" + std::string(name);
}

bool FolderByteStore::Read(std::string_view name, std::string* bytes) {
    const std::string path = PathOf(name);
    if (path.empty()) return false;
    // Opened at its end, so that tellg gives the size to read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    bytes->resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes->data(), size);
    // A short read counts as a failure, though `bytes` has been resized by then.
    return in.gcount() == size;
}

bool FolderByteStore::Write(std::string_view name, std::string_view bytes, std::string* error) {
    const std::string path = PathOf(name);
    if (path.empty()) {
        *error = "'" + std::string(name) + "' is not a plain file name";
        return false;
    }
    std::error_code made;
    // A folder that already exists is no error here, so this can run at every write.
    std::filesystem::create_directories(m_folder, made);
    if (made) {
        *error = m_folder + ": " + made.message();
        return false;
    }
    return WriteFileAtomically(path, UniqueTemporaryName(path), bytes, error, m_access);
}

void FolderByteStore::Remove(std::string_view name) {
    const std::string path = PathOf(name);
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove(path, ignored);
}

}  // namespace zorblent
