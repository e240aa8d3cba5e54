#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zorblent {

namespace {

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

// Two processes (or two threads) writing the same file each write a temporary file of their own;
// the last rename wins, and each rename puts a whole file in place.
std::string UniqueTemporaryName(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

bool WriteFileAtomically(const std::string& path, const std::string& temporary, std::string_view bytes,
                         std::string* error, FileAccess access) {
    return WriteFileAtomically(path, temporary, std::span<const std::string_view>(&bytes, 1), error, access);
}

bool WriteFileAtomically(const std::string& path, const std::string& temporary,
                         std::span<const std::string_view> pieces, std::string* error, FileAccess access) {
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                          access == FileAccess::OwnerOnly ? 0600 : 0644);
    if (fd < 0) {
        *error = temporary + ": " + std::strerror(errno);
        return false;
    }
    bool written = true;
    for (std::string_view piece : pieces) written = written && WriteAll(fd, piece);
    written = written && ::fsync(fd) == 0;
    int writeErrno = errno;
    // Some file systems report a failed write-back only at close: a file that did not close
    // cleanly is not put in place.
    if (::close(fd) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        *error = temporary + ": " + std::strerror(writeErrno);
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        *error = path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    const int dir = ::open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace zorblent
