/*
 * Keeps each entry as one file directly inside m_folder and holds no open file or cache of its
 * own, only the folder and the access mode. Reads, writes and removals get their file through
 * PathOf, whose empty result stands for a refused name and ends the call before the disk is
 * touched. Write is WriteBlocks with a single piece, and both end in an atomic replacement.
 * OpenReader hands out a reader with its own descriptor, which no longer needs the store.
 */
#include "engine/storage/FolderByteStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/storage/AtomicFile.h"

namespace zorblent {

namespace {

// '/' is not among the accepted characters, so a name cannot lead out of the folder: "theme-1.bin"
// passes, "a/b" and ".x" do not.
bool PlainName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;  // no "..", no hidden files
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// One open file read with pread, so that reads at any offset need no shared position.
class FileReader final : public ByteReader {
public:
    FileReader(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
    ~FileReader() override { ::close(m_fd); }
    // Each reader owns its descriptor; a copy would close the same one twice.
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    std::uint64_t Size() const override { return m_size; }
    bool ReadAt(std::uint64_t offset, std::span<char> into, std::string* error) override {
        std::size_t done = 0;
        // pread may give less than asked: with 10 bytes wanted and 4 received, the next turn asks
        // for 6 at offset + 4. An empty span succeeds without a read.
        while (done < into.size()) {
            const ssize_t got =
                ::pread(m_fd, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                *error = std::string("cannot be read: ") + std::strerror(errno);
                return false;
            }
            if (got == 0) {
                *error = "cut short at byte " + std::to_string(offset + done);
                return false;
            }
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int m_fd;
    std::uint64_t m_size;
};

}  // namespace

std::string FolderByteStore::PathOf(std::string_view name) const {
    if (!PlainName(name)) return {};
    return m_folder + "/" + std::string(name);
}

bool FolderByteStore::Read(std::string_view name, std::string* bytes) {
    const std::string path = PathOf(name);
    if (path.empty()) return false;
    // Opened at the end so that tellg gives the size; the read then starts over from byte 0.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    bytes->resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes->data(), size);
    // An empty file counts as a successful read of no bytes. On false, `bytes` may already have
    // been resized, so its contents mean nothing.
    return in.gcount() == size;
}

bool FolderByteStore::ReadBlocks(std::string_view name, const std::function<bool(std::string_view block)>& block) {
    // Large enough that the reads cost no more than one whole read, small enough to go unseen
    // beside the clip it is read into.
    constexpr std::size_t kBlockBytes = 256 * 1024;
    const std::string path = PathOf(name);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const auto buffer = std::make_unique<char[]>(kBlockBytes);
    while (in) {
        // A short last read ends the loop but still leaves its bytes in gcount: 600 KiB arrives as
        // 256, 256 and 88.
        in.read(buffer.get(), static_cast<std::streamsize>(kBlockBytes));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > 0 && !block(std::string_view(buffer.get(), got))) return false;
    }
    // Tells the end of the file from a read error, after which blocks already handed over are
    // incomplete. An empty file gives true without `block` being called.
    return in.eof();
}

bool FolderByteStore::Write(std::string_view name, std::string_view bytes, std::string* error) {
    return WriteBlocks(name, std::span<const std::string_view>(&bytes, 1), error);
}

bool FolderByteStore::WriteBlocks(std::string_view name, std::span<const std::string_view> pieces, std::string* error) {
    const std::string path = PathOf(name);
    if (path.empty()) {
        *error = "'" + std::string(name) + "' is not a plain file name";
        return false;
    }
    std::error_code made;
    // An existing folder is no error here. It must exist before the temporary file is created in
    // it.
    std::filesystem::create_directories(m_folder, made);
    if (made) {
        *error = m_folder + ": " + made.message();
        return false;
    }
    return WriteFileAtomically(path, UniqueTemporaryName(path), pieces, error, m_access);
}

std::unique_ptr<ByteReader> FolderByteStore::OpenReader(std::string_view name) {
    const std::string path = PathOf(name);
    if (path.empty()) return nullptr;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // Opening a directory for reading succeeds too, so the kind of file is checked before a reader
    // takes over the descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FileReader>(fd, static_cast<std::uint64_t>(st.st_size));
}

void FolderByteStore::Remove(std::string_view name) {
    const std::string path = PathOf(name);
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove(path, ignored);
}

}  // namespace zorblent
