// The parts of the screens the hosts add over the scene in code (the services' screen, the name
// prompt): placements in the canvas's units and the text they fit to their boxes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Scene.h"

namespace zorblent {

// The parent's whole rectangle, less `margin` units across and down.
inline RectPlacement StretchedIn(float margin = 0.0f) {
    RectPlacement r;
    r.anchorMin = {0.0f, 0.0f};
    r.anchorMax = {1.0f, 1.0f};
    r.sizeDelta = {-margin, -margin};
    return r;
}

// A box of `width` by `height` units centred across the parent, at `anchorY` of its height.
inline RectPlacement CentredAt(float anchorY, float width, float height) {
    RectPlacement r;
    r.anchorMin = r.anchorMax = {0.5f, anchorY};
    r.sizeDelta = {width, height};
    return r;
}

// A text shrunk to fit its box, down to a third of its size. No rich text: the players' names in
// these texts are shown as typed, so a "<color=...>" in one is text, not a tag.
inline TextPart FittedText(const char* font, int size, TextAnchor alignment = TextAnchor::MiddleCenter) {
    TextPart t;
    t.font = font;
    t.fontSize = size;
    t.bestFit = true;
    t.bestFitMinSize = size / 3;
    t.bestFitMaxSize = size;
    t.alignment = alignment;
    t.richText = false;
    return t;
}

// A screen's root over the whole canvas, added to the end of the scene (drawn last, on top), with
// its cover: a button without an action, so presses on it reach nothing below, reaching far past
// the canvas so that a wide window's letterbox bars are dimmed too, not just the portrait column.
inline Element& AddOverlayRoot(Scene& scene, const std::string& name, Color cover) {
    constexpr float kCoverBleed = 8000.0f;  // canvas units: far wider than any window's bars
    Element& root = scene.Add(name, nullptr);
    root.rect = StretchedIn();
    Element& backdrop = scene.Add(name + "Cover", &root);
    backdrop.rect = StretchedIn(-kCoverBleed);
    backdrop.image = ImagePart{"", cover, false};
    backdrop.button = ButtonPart{};
    backdrop.button->colors.highlighted = backdrop.button->colors.pressed = Color::White();
    return root;
}

// How these screens' texts are shown in the player's language: the game's text table, the font a
// role ("body", "heading") draws with in the language (a CJK language draws both with its own
// face), and a player's name as a font draws it (a character no face has shown as "?"). Each is
// left as it is while unset.
struct OverlayWords {
    std::function<std::string_view(std::string_view)> translate;
    std::function<std::string_view(std::string_view)> fontFor;
    std::function<std::string(std::string_view text, std::string_view font)> drawable;

    std::string_view T(std::string_view text) const { return translate ? translate(text) : text; }
    std::string Font(std::string_view role) const { return std::string(fontFor ? fontFor(role) : role); }
    std::string Drawn(std::string_view text, std::string_view font) const {
        return drawable ? drawable(text, font) : std::string(text);
    }
};

}  // namespace zorblent
