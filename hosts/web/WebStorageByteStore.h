// A byte store in the page's local storage, for small texts the page's own thread writes and must
// find again at the next visit (the online client's account and its waiting score reports). Local
// storage answers at once, where the IndexedDB store can only be used from another thread; what
// is kept here is text (JSON, replays as base64), which is what local storage holds.
#pragma once

#include <string>

#include "engine/storage/ByteStore.h"

namespace zorblent {

class WebStorageByteStore final : public ByteStore {
public:
    // Every name is kept under `prefix` + name ("zorblent/online/score-queue.json").
    explicit WebStorageByteStore(std::string prefix) : m_prefix(std::move(prefix)) {}

    bool Read(std::string_view name, std::string* bytes) override;
    bool Write(std::string_view name, std::string_view bytes, std::string* error) override;
    void Remove(std::string_view name) override;

private:
    std::string m_prefix;
};

}  // namespace zorblent
