/*
 * Walks the shown elements, lays out each text and gathers the results into one JSON string. Each
 * element's geometry carries its local rectangle and the transform to the screen, and boxes and
 * ink both go through that transform before Point flips them. The caller's `layout` is shared by
 * all elements, so its glyphs, size, missing characters and dropped lines are read before the next
 * Layout call.
 */
#include "devtools/ShownTexts.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/UiTree.h"
#include "platform/Utf8.h"

namespace zorblent {

namespace {

// Screen pixels from the bottom left to picture pixels from the top left.
nlohmann::json Point(Vec2 screen, int height) {
    // With a height of 720, a screen y of 700 becomes 20; x is unchanged.
    return {screen.x, static_cast<float>(height) - screen.y};
}

}  // namespace

std::string ShownTextsJson(const Scene& scene, const FontLibrary& fonts, const CanvasMetrics& canvas, int width,
                           int height, std::string_view language, TextLayout& layout) {
    nlohmann::json texts = nlohmann::json::array();
    ForEachShownElement(scene, canvas, [&](const Element& e, const ElementGeometry& g) {
        if (!e.text || e.text->text.empty()) return;
        const TextPart& part = *e.text;
        // The face the renderer draws with.
        const FontFace* face = fonts.FindFace(part.font);
        if (face == nullptr) face = fonts.Fallback();
        if (face == nullptr) return;
        layout.Layout(part, {face, static_cast<float>(part.fontSize), g.rectMin, g.rectMax});
        // Ink is measured at the face's design size. A design size of 48 laid out at 24 gives 0.5.
        // The layout's own size is used, not the part's.
        const float scale = layout.FontSize() / static_cast<float>(face->DesignSize());
        // The box starts inside out, so the first corner sets both ends; without ink it stays that
        // way, which the test below relies on.
        Vec2 inkLo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        Vec2 inkHi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
        for (const LaidGlyph& glyph : layout.Glyphs()) {
            Vec2 lo, hi;
            if (!glyph.ref.face->GlyphInk(glyph.ref.glyph, &lo, &hi)) continue;
            const Vec2 a{glyph.x + lo.x * scale, glyph.y + lo.y * scale};
            const Vec2 b{glyph.x + hi.x * scale, glyph.y + hi.y * scale};
            // All four corners are needed: under a rotation, two opposite ones no longer bound the
            // glyph.
            for (const Vec2 corner : {a, b, Vec2{a.x, b.y}, Vec2{b.x, a.y}}) {
                const Vec2 p = g.localToScreen.Apply(corner);
                inkLo = {std::min(inkLo.x, p.x), std::min(inkLo.y, p.y)};
                inkHi = {std::max(inkHi.x, p.x), std::max(inkHi.y, p.y)};
            }
        }
        std::string missing;
        for (const char32_t c : layout.Missing()) AppendUtf8(missing, c);
        nlohmann::json box = nlohmann::json::array();
        // The corners go round the rectangle in order and stay four points, so a turned box keeps
        // its shape.
        for (const Vec2 corner : {g.rectMin, Vec2{g.rectMax.x, g.rectMin.y}, g.rectMax, Vec2{g.rectMin.x, g.rectMax.y}})
            box.push_back(Point(g.localToScreen.Apply(corner), height));
        nlohmann::json text = {{"name", e.name},
                               {"text", part.text},
                               {"font", face->Name()},
                               {"size", layout.FontSize()},
                               {"box", box},
                               {"missing", missing},
                               {"droppedLines", layout.DroppedLines()}};
        // A text without ink, such as one of blanks, gets no "ink" entry.
        if (inkLo.x <= inkHi.x) {
            // Screen y grows upwards, so the top left pairs the lowest x with the highest y.
            const nlohmann::json topLeft = Point({inkLo.x, inkHi.y}, height);
            const nlohmann::json bottomRight = Point({inkHi.x, inkLo.y}, height);
            text["ink"] = {topLeft[0], topLeft[1], bottomRight[0], bottomRight[1]};
        }
        texts.push_back(std::move(text));
    });
    const Vec2 lo = canvas.originPixels;
    const Vec2 hi = {lo.x + canvas.size.x * canvas.scale, lo.y + canvas.size.y * canvas.scale};
    // A canvas 720 high at scale 1.5 with origin y 0 ends at 1080; in a picture 1080 high it runs
    // from 0 to 1080.
    const nlohmann::json topLeft = Point({lo.x, hi.y}, height), bottomRight = Point({hi.x, lo.y}, height);
    const nlohmann::json frame = {{"language", language},
                                  {"width", width},
                                  {"height", height},
                                  {"canvas", {topLeft[0], topLeft[1], bottomRight[0], bottomRight[1]}},
                                  {"texts", texts}};
    // Texts come from language files and the scene: a broken byte is replaced, never a reason to fail.
    return frame.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace zorblent
