// One single-channel texture image that holds the interface's sprites and every glyph drawn so far,
// each glyph rasterised once per face and pixel size. Glyphs are added on first use; the image
// grows (doubling, up to a limit) as new characters appear, which keeps room for large scripts.
// When even the largest image is full, the glyphs are dropped at the next frame's start and
// rasterised again as they are needed; sprites, reserved first, stay.
//
// Positions are in texels and never move when the image grows, so the renderer can build its
// vertices in texels and divide by the current size when it draws.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/FontFace.h"

namespace zorblent {

struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

struct AtlasGlyph {
    AtlasRegion region;  // empty for a glyph without pixels (a space)
    int offsetX = 0;     // bitmap's top-left corner from the pen position, pixels, y down
    int offsetY = 0;
    int pixelSize = 0;  // em height it was rasterised at
};

class GlyphAtlas {
public:
    static constexpr int kPadding = 1;  // empty texels around every entry, so filtering never bleeds

    explicit GlyphAtlas(int initialSize = 512, int maxSize = 4096);

    // A region for a fixed image (a sprite). Reserve before any glyph is added. False when it
    // cannot fit in the largest image.
    bool Reserve(int width, int height, AtlasRegion* out);
    // Copies pixels into a reserved region (row-major, `width` bytes per row).
    void Write(const AtlasRegion& region, const unsigned char* pixels);

    // The glyph at a pixel size, rasterising it on first use. Null when the atlas is full this frame.
    const AtlasGlyph* Find(const FontFace& face, int glyph, int pixelSize);
    // Called at the start of a frame: drops all glyphs if a Find failed for lack of room.
    void BeginFrame();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const unsigned char* Pixels() const { return m_pixels.data(); }
    // Rows changed since the last MarkUploaded, as [first, last); empty when first >= last.
    int DirtyFirstRow() const { return m_dirtyFirst; }
    int DirtyLastRow() const { return m_dirtyLast; }
    // Bumped when the image was resized (a full upload is needed).
    unsigned SizeGeneration() const { return m_sizeGeneration; }
    void MarkUploaded();
    std::size_t GlyphCount() const { return m_glyphs.size(); }

private:
    struct Shelf {
        int y = 0, height = 0, usedWidth = 0;
    };
    // A region on one of the shelves from `firstShelf` on, or on a new one; grows the image as needed.
    bool Allocate(int width, int height, std::size_t firstShelf, AtlasRegion* out);
    bool Grow();
    void Touch(int firstRow, int lastRow);

    int m_width = 0, m_height = 0, m_maxSize = 0;
    std::vector<unsigned char> m_pixels;
    std::vector<Shelf> m_shelves;
    int m_reservedShelves = 0;  // shelves holding sprites, kept when glyphs are dropped
    std::unordered_map<std::uint64_t, AtlasGlyph> m_glyphs;
    GlyphBitmap m_scratch;
    bool m_fullThisFrame = false;
    int m_dirtyFirst = 0, m_dirtyLast = 0;
    unsigned m_sizeGeneration = 0;
};

}  // namespace zorblent
