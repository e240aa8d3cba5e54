/*
 * Holds font bytes either in a vector or in a private read-only mapping, with a non-null m_map
 * deciding which one is in use. Map builds the mapped kind, moves pass the mapping on, and Unmap
 * ends it on destruction or before another is taken over.
 */
#include "engine/text/FontBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace zorblent {

FontBytes::~FontBytes() {
    Unmap();
}

// The source is left with a null map, so its destructor does not unmap what now belongs here.
FontBytes::FontBytes(FontBytes&& other) noexcept
    : m_owned(std::move(other.m_owned)),
      m_map(std::exchange(other.m_map, nullptr)),
      m_mapSize(std::exchange(other.m_mapSize, 0)) {}

FontBytes& FontBytes::operator=(FontBytes&& other) noexcept {
    if (this != &other) {
        Unmap();
        m_owned = std::move(other.m_owned);
        m_map = std::exchange(other.m_map, nullptr);
        m_mapSize = std::exchange(other.m_mapSize, 0);
    }
    return *this;
}

void FontBytes::Unmap() {
    if (m_map != nullptr) munmap(const_cast<unsigned char*>(m_map), m_mapSize);
    m_map = nullptr;
    m_mapSize = 0;
}

void FontBytes::DropPages() const {
#if defined(__linux__)
    // A private mapping that is only read has no pages of its own: dropping them loses nothing.
    if (m_map != nullptr) madvise(const_cast<unsigned char*>(m_map), m_mapSize, MADV_DONTNEED);
#endif
}

bool FontBytes::Map(const std::string& path, FontBytes* out, std::string* error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error != nullptr) *error = "cannot open " + path;
        return false;
    }
    struct stat st {};
    void* map = MAP_FAILED;
    // mmap refuses a length of zero, so an empty file skips it and is reported as unreadable
    // through the MAP_FAILED set above.
    if (fstat(fd, &st) == 0 && st.st_size > 0)
        map = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);  // the mapping keeps the file
    if (map == MAP_FAILED) {
        if (error != nullptr) *error = "cannot read " + path;
        return false;
    }
    // Filled apart and moved over at the end, so a failure leaves `out` as it was.
    FontBytes bytes;
    bytes.m_map = static_cast<const unsigned char*>(map);
    bytes.m_mapSize = static_cast<std::size_t>(st.st_size);
    *out = std::move(bytes);
    return true;
}

}  // namespace zorblent
