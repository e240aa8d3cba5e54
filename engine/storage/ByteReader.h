// Reads an entry of a byte store piece by piece, at any offset, while it stays open: what plays a
// kept theme from its file rather than from memory. A read that cannot be made whole (the file was
// cut short or cannot be read) says so; it never hands back part of what was asked for as if it
// were all.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zorblent {

class ByteReader {
public:
    virtual ~ByteReader() = default;
    // The entry's size when it was opened.
    virtual std::uint64_t Size() const = 0;
    // Fills `into` with the bytes from `offset` on; false with `error` naming the problem. Allocates
    // nothing unless it fails.
    virtual bool ReadAt(std::uint64_t offset, std::span<char> into, std::string* error) = 0;
};

}  // namespace zorblent
