// The game's fonts, loaded once at start from the fonts folder by the names of the font catalogue.
// Every face falls back to the fallback face for characters it lacks. A missing or damaged file is
// reported by name, with the package that ships it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontFace.h"

namespace zorblent {

class FontLibrary : public Fonts {
public:
    // Loads every catalogued font from `folder`. Returns the problems; empty when all loaded.
    std::vector<std::string> LoadFolder(const std::string& folder);
    // Adds one face under a name (tests, and hosts with fonts of their own).
    bool Add(std::string_view name, std::vector<unsigned char> bytes, std::string* error);
    bool Add(std::string_view name, FontBytes bytes, std::string* error, int faceIndex = 0);

    // Once loading is done with the faces (the sprites are drawn from the icons): the mapped files'
    // pages go, so that a face takes memory only for what is drawn with it afterwards. The CJK
    // faces, read at load like every face, then take none while an alphabetic language is shown.
    void DropLoadedPages() const;

    const Font* Find(std::string_view name) const override { return FindFace(name); }
    const FontFace* FindFace(std::string_view name) const;
    const FontFace* Fallback() const { return m_fallback; }

private:
    struct Entry {
        std::string name;
        std::unique_ptr<FontFace> face;
    };
    std::vector<Entry> m_faces;
    const FontFace* m_fallback = nullptr;
};

}  // namespace zorblent
