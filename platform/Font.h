// The fonts as the game sees them: which characters a font has and how wide they are, so that the
// game can fit a text to its box and replace characters a font cannot show. Every measure is given
// at the font's design size, in canvas units; a text drawn at font size s is s / DesignSize() times
// as large. The renderer lays text out with exactly these advances and this line height, so a text
// fitted with them fits on screen too.
#pragma once

#include <string_view>

namespace zorblent {

class Font {
public:
    virtual ~Font() = default;
    // The font's own glyph table holds the character.
    virtual bool HasCharacter(char32_t codepoint) const = 0;
    // The horizontal advance of the character as drawn (a character the font lacks is drawn from
    // the fallback font, and measures as that glyph; 0 when no font has it).
    virtual float Advance(char32_t codepoint) const = 0;
    // Distance between the baselines of two lines at line spacing 1.
    virtual float LineHeight() const = 0;
    virtual int DesignSize() const = 0;
};

// The scene's fonts by name ("body", "heading").
class Fonts {
public:
    virtual ~Fonts() = default;
    // Null when no font has the name.
    virtual const Font* Find(std::string_view name) const = 0;
};

}  // namespace zorblent
