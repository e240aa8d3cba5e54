// Which font file stands behind each font name of the scene, and the Debian package that ships it.
// The build copies these files into its fonts folder; the fallback face draws what the others lack.
#pragma once

#include <array>
#include <string_view>

namespace zorblent {

struct FontFileEntry {
    std::string_view name;  // as the scene's texts name it
    std::string_view file;  // in the fonts folder
    std::string_view package;
    int faceIndex = 0;  // the face within a collection
};

// Japanese, Korean and the two Chinese scripts share most characters but not their shapes (about
// fifty of the game's characters are drawn differently in each), so each language draws with the
// face of the collection made for it.
inline constexpr std::string_view kCjkFontFile = "NotoSansCJK-Bold.ttc";
inline constexpr std::array kFontFiles = {
    FontFileEntry{"body", "Manrope-SemiBold.ttf", "fonts-manrope"},
    FontFileEntry{"heading", "Manrope-ExtraBold.ttf", "fonts-manrope"},
    FontFileEntry{"asian-ja", kCjkFontFile, "fonts-noto-cjk", 0},
    FontFileEntry{"asian-ko", kCjkFontFile, "fonts-noto-cjk", 1},
    FontFileEntry{"asian-zh-cn", kCjkFontFile, "fonts-noto-cjk", 2},
    FontFileEntry{"asian-zh-tw", kCjkFontFile, "fonts-noto-cjk", 3},
    FontFileEntry{"icons", "fontawesome-webfont.ttf", "fonts-font-awesome"},  // the "icon:" sprites
};

inline constexpr FontFileEntry kFallbackFontFile{"fallback", "DejaVuSans-Bold.ttf", "fonts-dejavu-core"};

}  // namespace zorblent
