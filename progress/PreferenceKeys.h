// Per-stage and per-scheme keys of the saved progress are a base name followed by the index in
// decimal ("BestTime0", "Color71"). Built in a small buffer so writing a value never allocates.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace zorblent {

class IndexedKey {
public:
    IndexedKey(std::string_view base, int index) {
        const std::size_t n = std::min(base.size(), m_buffer.size() - 12);
        std::copy_n(base.data(), n, m_buffer.data());
        const auto end = std::to_chars(m_buffer.data() + n, m_buffer.data() + m_buffer.size(), index).ptr;
        m_size = static_cast<std::size_t>(end - m_buffer.data());
    }
    std::string_view View() const { return {m_buffer.data(), m_size}; }
    operator std::string_view() const { return View(); }

private:
    std::array<char, 40> m_buffer{};
    std::size_t m_size = 0;
};

}  // namespace zorblent
