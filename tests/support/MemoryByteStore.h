// A byte store in memory that can be told to refuse writes, and counts them: for tests of what
// keeps its data in a byte store (the theme cache, the online client's account and queue).
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "engine/storage/ByteStore.h"

namespace zorblent {

class MemoryByteStore final : public ByteStore {
public:
    bool Read(std::string_view name, std::string* bytes) override {
        if (throwOnRead) throw std::length_error("too big to hold");
        const auto it = entries.find(std::string(name));
        if (it == entries.end()) return false;
        *bytes = it->second;
        return true;
    }
    bool Write(std::string_view name, std::string_view bytes, std::string* error) override {
        ++writes;
        if (refuseWrites) {
            *error = "the disk is full";
            return false;
        }
        entries[std::string(name)] = std::string(bytes);
        return true;
    }
    void Remove(std::string_view name) override { entries.erase(std::string(name)); }

    std::map<std::string, std::string> entries;
    int writes = 0;
    bool refuseWrites = false;
    bool throwOnRead = false;
};

}  // namespace zorblent
