// The page's own text field (#name in the shell) over the name prompt's field, so that the phone's
// keyboard, its input methods (CJK included), autocorrection and pasting all work as in any page.
// The browser draws what is typed; each change of its value goes to the session whole, and Enter
// and Escape confirm and cancel (shell/app.js sends them).
#pragma once

#include <string_view>

#include "hosts/web/WebCanvas.h"

namespace zorblent {

class WebNameField {
public:
    explicit WebNameField(const WebCanvas& canvas) : m_canvas(canvas) {}

    // Shows the field over the box (drawing-buffer pixels from the bottom left) holding `text`, and
    // gives it the keyboard; or hides it and gives the keyboard back to the canvas.
    void Show(Vec2 boxMin, Vec2 boxMax, std::string_view text);
    void Hide();

private:
    const WebCanvas& m_canvas;
};

}  // namespace zorblent
