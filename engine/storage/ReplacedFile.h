// A file written as a stream under a temporary name beside its final one and renamed into place
// only once it is complete, so a full disk or a crash mid-write leaves the file that was there before
// (or none), never a partial one that looks whole. Bytes already in hand go through
// WriteFileAtomically instead.
#pragma once

#include <fstream>
#include <string>

namespace zorblent {

class ReplacedFile {
public:
    explicit ReplacedFile(std::string path);
    // Removes the temporary file unless Commit put it in place.
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    bool IsOpen() const { return m_stream.is_open(); }
    std::ofstream& Stream() { return m_stream; }
    const std::string& Path() const { return m_path; }
    // Closes the temporary file and renames it over `path`. False, with the temporary removed and
    // the reason in `error`, when any write or the rename failed.
    bool Commit(std::string* error);

private:
    std::string m_path;
    std::string m_temporary;
    std::ofstream m_stream;
    bool m_committed = false;
};

}  // namespace zorblent
