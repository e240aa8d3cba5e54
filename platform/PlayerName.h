// The rule for a player's name on the online boards. The score server refuses a name that breaks it,
// and the game's name prompt checks the same rule before it sends one, so that the player hears at
// once, in their language, what the server would have said.
//
// A name is valid UTF-8 of 1 to kMostNameCharacters characters (code points, not bytes), not only
// spaces, with no control characters and no invisible formatting characters (direction marks,
// overrides and isolates, zero-width spaces and joiners, the byte-order mark, tag characters): those
// show nothing themselves but let a name turn the board's line around, look like another's or hide
// text. Nor may a player take "Player N", the name a board shows for a player without one, of another
// player's id N.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zorblent {

inline constexpr std::size_t kMostNameCharacters = 24;

enum class NameProblem { None, NotUtf8, ControlCharacter, FormatCharacter, TooLong, Empty, AnotherPlayersName };

struct NameCheck {
    NameProblem problem = NameProblem::None;
    char32_t character = 0;  // the refused character, for a control or formatting character

    explicit operator bool() const { return problem != NameProblem::None; }
};

// The name's first problem, checked character by character (so a name that is too long and holds a
// control character early is refused for the control character).
NameCheck CheckName(std::string_view name);
// The same, and then whether `player` (the server's id of the player taking it; 0 for none yet) may
// take it: refused when it reads "Player N" (in any case and spacing) for an id N other than its own.
NameCheck CheckNameFor(std::string_view name, std::int64_t player);
// The server's own words for a problem, after the field's name: "is longer than 24 characters".
std::string NameProblemText(const NameCheck& check);

}  // namespace zorblent
