// Fills the numbered gaps of a translated text ("{0}", "{1}"): the translation decides where
// each value goes, so a language may put the stage before the number.
#pragma once

#include <string>
#include <string_view>

namespace zorblent {

inline void FillPlaceholder(std::string& text, std::string_view placeholder, std::string_view value) {
    for (std::size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos; at += value.size())
        text.replace(at, placeholder.size(), value);
}

}  // namespace zorblent
