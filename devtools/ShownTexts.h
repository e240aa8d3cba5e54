// The texts a frame shows, as the renderer lays them out, written as JSON for the check that looks
// at the drawn pictures: for each shown element with a text, its name, its text, the corners of its
// box and the box of its glyphs' ink (pixels from the picture's top left), the characters no face
// draws and the lines left out for want of height. With the picture and the same frame drawn
// without texts, a checker can tell each text's ink and see that it stays inside the boxes and the
// canvas.
#pragma once

#include <string>
#include <string_view>

#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "platform/Layout.h"
#include "platform/Scene.h"

namespace zorblent {

// `width` x `height` is the frame's size in pixels; `language` is written as given.
std::string ShownTextsJson(const Scene& scene, const FontLibrary& fonts, const CanvasMetrics& canvas, int width,
                           int height, std::string_view language, TextLayout& layout);

}  // namespace zorblent
