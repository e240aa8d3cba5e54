/*
 * Resolves a name to an element and one of its parts, then turns that pair into JSON.
 * FindElementView comes first, and the JSON functions read through its element pointer unchecked,
 * so a caller must rule out a null element before calling them.
 */
#include "hosts/headless/ElementView.h"

#include <array>

namespace zorblent {

namespace {

struct Suffix {
    std::string_view text;
    ElementPart part;
};
constexpr std::array<Suffix, 4> kSuffixes = {{{"RectTransform", ElementPart::Whole},
                                              {"Button", ElementPart::Button},
                                              {"Image", ElementPart::Image},
                                              {"Text", ElementPart::Text}}};

}  // namespace

ElementView FindElementView(const Scene& scene, std::string_view name) {
    // An exact name wins over a suffix: "welcomeTitleText" yields that element whole when it
    // exists, while "welcomeTitleTextText" falls through and loses its last four letters to give
    // the same element's text.
    if (Element* e = scene.Find(name)) return {e, ElementPart::Whole};
    for (const Suffix& s : kSuffixes) {
        // A name that is nothing but the suffix would leave an empty element name, so it is passed
        // over.
        if (name.size() <= s.text.size() || !name.ends_with(s.text)) continue;
        if (Element* e = scene.Find(name.substr(0, name.size() - s.text.size()))) return {e, s.part};
    }
    return {};
}

Json ElementColorJson(const ElementView& view) {
    const Element& e = *view.element;
    switch (view.part) {
        case ElementPart::Text:
            return e.text ? ColorJson(e.text->color) : Json();
        case ElementPart::Image:
            return e.image ? ColorJson(e.image->color) : Json();
        case ElementPart::Button:
            return e.button ? ColorJson(e.button->colors.normal) : Json();
        case ElementPart::Whole:
            break;
    }
    if (e.image) return ColorJson(e.image->color);
    if (e.text) return ColorJson(e.text->color);
    return nullptr;
}

Json ElementTextJson(const ElementView& view) {
    if (!view.element->text) return nullptr;
    return view.element->text->text;
}

Json ElementJson(const ElementView& view) {
    const Element& e = *view.element;
    Json json = {{"active", e.ActiveSelf()}, {"shown", e.IsShown()}};
    // Without a text part the key is left out, whereas a missing color stays in as null.
    if (e.text) json["text"] = e.text->text;
    json["scale"] = Vec3Json(e.localScale);
    json["color"] = ElementColorJson(view);
    json["position"] = Vec3Json(e.localPosition);
    json["rotation"] = Vec3Json(e.localEulerDegrees);
    return json;
}

}  // namespace zorblent
