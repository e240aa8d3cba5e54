// The platform's share sheet: hands a text and an image file to whatever the player shares with.
// The game neither waits for nor reads any answer.
#pragma once

#include <string_view>

namespace zorblent {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(std::string_view text, std::string_view imagePath, std::string_view link,
                       std::string_view subject) = 0;
};

}  // namespace zorblent
