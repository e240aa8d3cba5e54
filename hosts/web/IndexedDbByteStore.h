// The web's byte store (the made themes' cache): the page's IndexedDB (shell/storage.js). Its
// calls are asynchronous and answered on the page's thread, so these are made from another
// thread (the clip loader's), which waits, a bounded time, for the page's answer; on the page's
// own thread they refuse at once rather than wait for an answer that could never come.
#pragma once

#include <string>

#include "engine/storage/ByteStore.h"

namespace zorblent {

class IndexedDbByteStore final : public ByteStore {
public:
    bool Read(std::string_view name, std::string* bytes) override;
    bool Write(std::string_view name, std::string_view bytes, std::string* error) override;
    void Remove(std::string_view name) override;
};

}  // namespace zorblent
