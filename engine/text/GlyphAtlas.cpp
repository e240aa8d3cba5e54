/*
 * Packs sprites and rasterised glyphs into one byte-per-texel image, on horizontal shelves stacked
 * from the top without gaps. Sprites are placed first through Reserve and Write, and their shelves
 * are then closed to glyphs. Find answers from the map or rasterises, allocates and writes, and
 * Allocate calls Grow when no shelf has room. Once even that fails, new glyphs are refused until
 * BeginFrame empties the glyph shelves. Every change to the texels widens one range of dirty rows,
 * which lasts until MarkUploaded.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace zorblent {

namespace {

// Packs face, size and glyph into separate bits: face 1, size 32, glyph 5 gives
// 0x0001002000000005. Face and size keep 16 bits each, so keys are distinct only while both stay
// below 65536.
std::uint64_t GlyphKey(int faceId, int glyph, int pixelSize) {
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(faceId)) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(pixelSize)) << 32) |
           static_cast<std::uint32_t>(glyph);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : m_width(initialSize), m_height(initialSize), m_maxSize(std::max(initialSize, maxSize)) {
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
    m_shelves.reserve(256);
    m_glyphs.reserve(512);
    m_scratch.pixels.reserve(256 * 256);
    // The whole image starts out dirty, so the first upload covers it.
    Touch(0, m_height);
}

void GlyphAtlas::Touch(int firstRow, int lastRow) {
    if (m_dirtyFirst >= m_dirtyLast) {
        m_dirtyFirst = firstRow;
        m_dirtyLast = lastRow;
    } else {
        // One range spans both changes and the rows between them: [0, 10) and [40, 50) become [0,
        // 50).
        m_dirtyFirst = std::min(m_dirtyFirst, firstRow);
        m_dirtyLast = std::max(m_dirtyLast, lastRow);
    }
}

void GlyphAtlas::MarkUploaded() {
    m_dirtyFirst = m_dirtyLast = 0;
}

bool GlyphAtlas::Grow() {
    if (m_width >= m_maxSize && m_height >= m_maxSize) return false;
    // Grow downwards first (existing rows keep their texels), then widen.
    const int newWidth = m_height > m_width ? std::min(m_width * 2, m_maxSize) : m_width;
    // The sides double in turn: 512x512 becomes 512 wide and 1024 high, then 1024x1024, each
    // capped at m_maxSize.
    const int newHeight = m_height > m_width ? m_height : std::min(m_height * 2, m_maxSize);
    std::vector<unsigned char> grown(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight), 0);
    // Rows are copied one by one because a wider image has a longer row stride; a single block
    // copy would shift every row after the first.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(&grown[static_cast<std::size_t>(y) * static_cast<std::size_t>(newWidth)],
                    &m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width)],
                    static_cast<std::size_t>(m_width));
    m_pixels.swap(grown);
    m_width = newWidth;
    m_height = newHeight;
    ++m_sizeGeneration;
    Touch(0, m_height);
    return true;
}

bool GlyphAtlas::Allocate(int width, int height, std::size_t firstShelf, AtlasRegion* out) {
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    // Without this check an entry that can never fit would grow the image to its limit before
    // failing.
    if (w > m_maxSize || h > m_maxSize) return false;
    for (;;) {
        // Best shelf: the lowest one tall enough and not much taller, with room left.
        Shelf* best = nullptr;
        for (std::size_t i = firstShelf; i < m_shelves.size(); ++i) {
            Shelf& s = m_shelves[i];
            // The tolerance limits wasted rows: a 16-texel glyph needs 18 with padding and accepts
            // shelves 18 to 24 high (18 + 4 + 2).
            if (s.height >= h && s.height <= h + h / 4 + 2 && m_width - s.usedWidth >= w &&
                (best == nullptr || s.height < best->height))
                best = &s;
        }
        if (best == nullptr) {
            // Shelves are only appended, so the bottom of the last one is the first free row.
            const int top = m_shelves.empty() ? 0 : m_shelves.back().y + m_shelves.back().height;
            if (top + h <= m_height && w <= m_width) {
                m_shelves.push_back({top, h, 0});
                best = &m_shelves.back();
            }
        }
        if (best != nullptr) {
            *out = {best->usedWidth + kPadding, best->y + kPadding, width, height};
            best->usedWidth += w;
            return true;
        }
        // Each pass either places the entry or enlarges the image, so the loop ends at the size
        // limit at the latest. Widening also adds room to the existing shelves.
        if (!Grow()) return false;
    }
}

bool GlyphAtlas::Reserve(int width, int height, AtlasRegion* out) {
    if (!m_glyphs.empty()) return false;
    // Sprites share their shelves with each other, never with glyphs.
    if (!Allocate(width, height, 0, out)) return false;
    // No glyph has been added yet, so every shelf so far belongs to sprites.
    m_reservedShelves = static_cast<int>(m_shelves.size());
    return true;
}

void GlyphAtlas::Write(const AtlasRegion& region, const unsigned char* pixels) {
    for (int y = 0; y < region.height; ++y)
        std::memcpy(&m_pixels[static_cast<std::size_t>(region.y + y) * static_cast<std::size_t>(m_width) +
                              static_cast<std::size_t>(region.x)],
                    pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(region.width),
                    static_cast<std::size_t>(region.width));
    Touch(region.y, region.y + region.height);
}

// The returned pointer survives later insertions, since unordered_map does not move its elements,
// but not the clearing in BeginFrame.
const AtlasGlyph* GlyphAtlas::Find(const FontFace& face, int glyph, int pixelSize) {
    const std::uint64_t key = GlyphKey(face.Id(), glyph, pixelSize);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return &it->second;
    // After one failure no new glyph is tried this frame, not even a smaller one; glyphs already
    // in the map are still found above.
    if (m_fullThisFrame) return nullptr;
    face.Rasterize(glyph, pixelSize, &m_scratch);
    AtlasGlyph entry;
    entry.offsetX = m_scratch.offsetX;
    entry.offsetY = m_scratch.offsetY;
    entry.pixelSize = pixelSize;
    if (m_scratch.width > 0 && m_scratch.height > 0) {
        if (!Allocate(m_scratch.width, m_scratch.height, static_cast<std::size_t>(m_reservedShelves), &entry.region)) {
            m_fullThisFrame = true;
            return nullptr;
        }
        Write(entry.region, m_scratch.pixels.data());
    }
    // Glyphs without pixels are stored too, with an empty region, so they take no texels and are
    // not rasterised again.
    return &m_glyphs.emplace(key, entry).first->second;
}

void GlyphAtlas::BeginFrame() {
    if (!m_fullThisFrame) return;
    m_fullThisFrame = false;
    m_glyphs.clear();
    const std::size_t kept = static_cast<std::size_t>(m_reservedShelves);
    const int firstFree = kept == 0 ? 0 : m_shelves[kept - 1].y + m_shelves[kept - 1].height;
    m_shelves.resize(kept);
    // Write fills only the region itself, so old texels left here would show in the padding of the
    // next glyphs.
    std::fill(m_pixels.begin() + static_cast<std::ptrdiff_t>(firstFree) * m_width, m_pixels.end(), 0);
    Touch(firstFree, m_height);
}

}  // namespace zorblent
