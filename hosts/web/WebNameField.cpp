/*
 * Places the page's text field over a box given in drawing-buffer pixels by converting its corners
 * to CSS pixels and calling the page's zorblentShell object; without that object both calls do
 * nothing.
 */
#include "hosts/web/WebNameField.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

namespace zorblent {

namespace {

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
EM_JS(void, zorblent_name_field_show, (double left, double top, double width, double height, const char* text), {
    if (window.zorblentShell) window.zorblentShell.showNameField(left, top, width, height, UTF8ToString(text));
});
EM_JS(void, zorblent_name_field_hide, (), {
    if (window.zorblentShell) window.zorblentShell.hideNameField();
});
// clang-format on

}  // namespace

void WebNameField::Show(Vec2 boxMin, Vec2 boxMax, std::string_view text) {
    const Vec2 a = m_canvas.ToCss(boxMin), b = m_canvas.ToCss(boxMax);
    // A string_view need not end in a null, which UTF8ToString relies on.
    const std::string value(text);
    // CSS counts y downwards, so boxMin becomes the lower corner: y values of 300 and 260 give top
    // 260 and height 40.
    zorblent_name_field_show(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y),
                             value.c_str());
}

void WebNameField::Hide() {
    zorblent_name_field_hide();
}

}  // namespace zorblent
