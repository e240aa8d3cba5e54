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
};

inline constexpr std::array kFontFiles = {
    FontFileEntry{"body", "Manrope-SemiBold.ttf", "fonts-manrope"},
    FontFileEntry{"heading", "Manrope-ExtraBold.ttf", "fonts-manrope"},
    FontFileEntry{"asian", "wqy-microhei.ttc", "fonts-wqy-microhei"},         // Japanese, Korean, Chinese
    FontFileEntry{"icons", "fontawesome-webfont.ttf", "fonts-font-awesome"},  // the "icon:" sprites
};

inline constexpr FontFileEntry kFallbackFontFile{"fallback", "DejaVuSans-Bold.ttf", "fonts-dejavu-core"};

}  // namespace zorblent
