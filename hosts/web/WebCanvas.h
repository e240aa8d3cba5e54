// The page's full-screen canvas and its WebGL 1 context: the drawing buffer follows the canvas's
// size on the page times the device's pixel ratio, and the phone's safe-area insets (the CSS
// env() values the page shell exposes) are read whenever the size changes.
#pragma once

#include <emscripten/html5.h>

#include <string>

#include "platform/Layout.h"
#include "platform/Math.h"

namespace zorblent {

class WebCanvas {
public:
    // Creates the context on the page's #canvas; false with the reason.
    bool Open(std::string* error);
    // Follows the page's size and pixel ratio; true when the drawing buffer changed.
    bool UpdateSize();

    int PixelWidth() const { return m_pixelWidth; }
    int PixelHeight() const { return m_pixelHeight; }
    const SafeArea& Safe() const { return m_safe; }
    // A point in CSS pixels from the canvas's top left, in drawing-buffer pixels from its bottom left.
    Vec2 ToPixels(double cssX, double cssY) const;
    // The other way round.
    Vec2 ToCss(Vec2 pixels) const;

private:
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_context = 0;
    int m_pixelWidth = 0, m_pixelHeight = 0;
    double m_cssWidth = 1.0, m_cssHeight = 1.0;
    double m_ratio = 1.0;
    SafeArea m_safe;
};

}  // namespace zorblent
