// The value of one hexadecimal digit, as colour tags and escaped words write them.
#pragma once

namespace zorblent {

// 0 to 15; -1 for a character that is no hexadecimal digit.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace zorblent
