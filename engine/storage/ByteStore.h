// Named blobs of bytes that outlive the program: what a cache keeps between runs. The desktop keeps
// them as files in a folder; a browser host can keep them in its own storage behind the same three
// calls. A name is a plain file name (letters, digits, '.', '-', '_'), chosen by our own code.
#pragma once

#include <string>
#include <string_view>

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
};

}  // namespace zorblent
