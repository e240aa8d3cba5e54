#include "hosts/web/WebCanvas.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace zorblent {

namespace {

constexpr const char* kCanvas = "#canvas";

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
// The safe-area insets in CSS pixels: top, right, bottom, left.
EM_JS(void, zorblent_safe_insets, (float* out), {
    const style = getComputedStyle(document.documentElement);
    [ "--safe-top", "--safe-right", "--safe-bottom", "--safe-left" ].forEach(
        function(name, i) { HEAPF32[(out >> 2) + i] = parseFloat(style.getPropertyValue(name)) || 0; });
    // clang-format on
});

}  // namespace

bool WebCanvas::Open(std::string* error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    // The browser test and the screenshots read the frame back after it is shown. The page shell
    // makes the context with these same attributes before the module has loaded (shell/app.js).
    attributes.preserveDrawingBuffer = EM_TRUE;
    // The renderer is plain WebGL 1; enabling every extension the browser offers costs tens of ms
    // of the start in a software renderer.
    attributes.enableExtensionsByDefault = EM_FALSE;
    m_context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (m_context <= 0) {
        *error = "this browser cannot draw WebGL on the page's canvas";
        return false;
    }
    emscripten_webgl_make_context_current(m_context);
    UpdateSize();
    return true;
}

bool WebCanvas::UpdateSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (width == m_pixelWidth && height == m_pixelHeight && ratio == m_ratio) return false;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    m_pixelWidth = width;
    m_pixelHeight = height;
    m_cssWidth = std::max(1.0, cssWidth);
    m_cssHeight = std::max(1.0, cssHeight);
    m_ratio = ratio;
    float insets[4] = {};
    zorblent_safe_insets(insets);
    const float scale = static_cast<float>(ratio);
    m_safe = SafeArea{insets[3] * scale, insets[1] * scale, insets[0] * scale, insets[2] * scale};
    return true;
}

Vec2 WebCanvas::ToPixels(double cssX, double cssY) const {
    const double sx = static_cast<double>(m_pixelWidth) / m_cssWidth;
    const double sy = static_cast<double>(m_pixelHeight) / m_cssHeight;
    return {static_cast<float>(cssX * sx), static_cast<float>(static_cast<double>(m_pixelHeight) - cssY * sy)};
}

Vec2 WebCanvas::ToCss(Vec2 pixels) const {
    const double sx = static_cast<double>(m_pixelWidth) / m_cssWidth;
    const double sy = static_cast<double>(m_pixelHeight) / m_cssHeight;
    return {static_cast<float>(pixels.x / sx), static_cast<float>((m_pixelHeight - pixels.y) / sy)};
}

}  // namespace zorblent
