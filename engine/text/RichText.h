// The one rich-text tag the interface uses: <color="#rrggbb">...</color> (also #rrggbbaa, and
// without the quotes). Anything else that looks like a tag is ordinary text and is drawn as such.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/Math.h"

namespace zorblent {

enum class RichTagKind { None, ColorOpen, ColorClose };

struct RichTag {
    RichTagKind kind = RichTagKind::None;
    Color color;
    std::size_t length = 0;  // characters the tag spans, from its '<' through its '>'
};

// Reads the tag that starts at s[at] (a '<'); kind None when there is no tag we know there.
RichTag ParseRichTag(std::string_view s, std::size_t at);

}  // namespace zorblent
