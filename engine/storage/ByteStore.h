// Named blobs of bytes that outlive the program: what a cache keeps between runs. The desktop keeps
// them as files in a folder; a browser host can keep them in its own storage behind the same three
// calls. A name is a plain file name (letters, digits, '.', '-', '_'), chosen by our own code.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/storage/ByteReader.h"

namespace zorblent {

class ByteStore {
public:
    virtual ~ByteStore() = default;
    // The bytes kept under `name`; false when there are none (or they cannot be read).
    virtual bool Read(std::string_view name, std::string* bytes) = 0;
    // Replaces what is kept under `name` as a whole: a reader sees the old bytes or the new ones,
    // never a mix. False with `error` naming the problem.
    virtual bool Write(std::string_view name, std::string_view bytes, std::string* error) = 0;
    virtual void Remove(std::string_view name) = 0;

    // The same for an entry too big to hold twice (a kept theme is some 11 MB): `block` is handed
    // the bytes in order, a block at a time, and stops the read by returning false. False when
    // there are none, they cannot be read or `block` stopped. A store that has nothing better
    // reads the whole entry and hands it over as one block.
    virtual bool ReadBlocks(std::string_view name, const std::function<bool(std::string_view block)>& block) {
        std::string bytes;
        return Read(name, &bytes) && block(bytes);
    }
    // Replaces the entry with `pieces` one after another, as Write does with their joined bytes.
    virtual bool WriteBlocks(std::string_view name, std::span<const std::string_view> pieces, std::string* error) {
        std::string bytes;
        for (std::string_view piece : pieces) bytes.append(piece);
        return Write(name, bytes, error);
    }
    // The entry held open to be read a piece at a time; null when there is none, or the store can
    // only hand out whole entries.
    virtual std::unique_ptr<ByteReader> OpenReader(std::string_view name) {
        (void)name;
        return nullptr;
    }
};

}  // namespace zorblent
