// The fonts' mapped files take memory only for what is drawn after loading: once loading is done
// with them, the pages it read (every face's tables, the CJK collection's included) no longer count
// as the game's, and a glyph drawn afterwards is the same glyph as before.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/text/FontCatalog.h"
#include "engine/text/FontLibrary.h"

namespace zorblent {
namespace {

// The resident kilobytes of this process's mappings of the file named `file`.
long ResidentKb(std::string_view file) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inFile = false;
    long kb = 0;
    while (std::getline(smaps, line)) {
        std::istringstream words(line);
        std::string first, perms, offset, device, inode, path;
        words >> first;
        if (first.find('-') != std::string::npos && words >> perms >> offset >> device >> inode) {
            words >> path;
            inFile = path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0;
        } else if (inFile && first == "Rss:") {
            long value = 0;
            words >> value;
            kb += value;
        }
    }
    return kb;
}

TEST(FontPagesTest, LoadedPagesGoAndGlyphsDrawnLaterAreTheSame) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.LoadFolder(ZORBLENT_FONT_DIR).empty());
    const struct {
        const char* face;
        std::string_view file;
        char32_t character;
    } cases[] = {
        {"asian-ja", kCjkFontFile, U'語'},
        {"asian-ko", kCjkFontFile, U'한'},
        {"body", "Manrope-SemiBold.ttf", U'Q'},
    };
    std::vector<GlyphBitmap> before;
    for (const auto& c : cases) {
        const FontFace* face = fonts.FindFace(c.face);
        ASSERT_NE(face, nullptr) << c.face;
        const GlyphRef glyph = face->Resolve(c.character);
        ASSERT_EQ(glyph.face, face) << c.face;
        face->Rasterize(glyph.glyph, 48, &before.emplace_back());
        EXPECT_GT(ResidentKb(c.file), 0) << c.file;
    }
    fonts.DropLoadedPages();
    for (const auto& c : cases) EXPECT_EQ(ResidentKb(c.file), 0) << c.file;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].face);
        const FontFace* face = fonts.FindFace(cases[i].face);
        GlyphBitmap after;
        face->Rasterize(face->Resolve(cases[i].character).glyph, 48, &after);
        EXPECT_TRUE(after.width == before[i].width && after.height == before[i].height &&
                    after.pixels == before[i].pixels);
    }
}

}  // namespace
}  // namespace zorblent
