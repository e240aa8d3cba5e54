// The bytes of a font file: mapped read-only from the file, so that only the parts in use are
// ever read and take memory (the CJK face alone is 5 MB, of which a game in English touches a few
// pages), or held in memory when they come from elsewhere (tests, a host's own fonts).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorblent {

class FontBytes {
public:
    FontBytes() = default;
    explicit FontBytes(std::vector<unsigned char> bytes) : m_owned(std::move(bytes)) {}
    ~FontBytes();
    FontBytes(FontBytes&& other) noexcept;
    FontBytes& operator=(FontBytes&& other) noexcept;
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;

    // Maps a whole file; false with an error naming it.
    static bool Map(const std::string& path, FontBytes* out, std::string* error);

    // Hands back the pages of a mapped file read so far (loading reads tables all over it): they
    // no longer count as this process's memory, and whatever is read later comes back from the
    // file. Nothing for bytes held in memory.
    void DropPages() const;

    const unsigned char* data() const { return m_map != nullptr ? m_map : m_owned.data(); }
    std::size_t size() const { return m_map != nullptr ? m_mapSize : m_owned.size(); }
    bool empty() const { return size() == 0; }

private:
    void Unmap();

    std::vector<unsigned char> m_owned;
    const unsigned char* m_map = nullptr;
    std::size_t m_mapSize = 0;
};

}  // namespace zorblent
