// Interface elements by the names the game uses for them. A name is an element's own name, or an
// element's name followed by the part the game uses of it ("welcomeTitleTextText" is the text of
// "welcomeTitleText", "stageSelectColorsButton" its button), as the game's scene binding reads them.
#pragma once

#include <string_view>

#include "devtools/FieldTable.h"
#include "platform/Scene.h"

namespace zorblent {

enum class ElementPart { Whole, Text, Image, Button };

struct ElementView {
    Element* element = nullptr;  // null: no such element
    ElementPart part = ElementPart::Whole;
};

ElementView FindElementView(const Scene& scene, std::string_view name);

// The colour the game gives the named part: a text's or an image's colour, a button's normal
// colour; for a whole element, its image's colour, else its text's. Null when it has none.
Json ElementColorJson(const ElementView& view);
// The element's text; null when it has no text part.
Json ElementTextJson(const ElementView& view);
// Active flag, shown (it and every parent active), text, scale, colour, position and rotation.
Json ElementJson(const ElementView& view);

}  // namespace zorblent
