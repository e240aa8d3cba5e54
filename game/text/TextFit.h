// What the game's fitting of texts to their boxes found, kept per element for the development
// report and the sim's queries. Fixed size: fitting a text on a screen's entry allocates nothing.
#pragma once

#include <array>
#include <cstddef>

#include "platform/Scene.h"

namespace zorblent {

// The last fit of one text: the size it set and whether the text fits its box at or above the
// smallest size its element allows.
struct TextFit {
    const Element* element = nullptr;
    int size = 0;
    bool fits = true;
};

struct TextFits {
    std::array<TextFit, 24> items{};
    std::size_t count = 0;

    // The element's record, made on its first fit; null when the records are full.
    TextFit* Record(const Element* element);
    const TextFit* Find(const Element* element) const;
};

}  // namespace zorblent
