// The kept rounds as files of a byte store (the desktop's data folder).
#pragma once

#include "engine/storage/ByteStore.h"
#include "session/KeptRounds.h"

namespace zorblent {

class StoredRounds final : public KeptRounds {
public:
    explicit StoredRounds(ByteStore& store) : m_store(store) {}
    void Keep(int stage, bool best, std::span<const std::uint8_t> replay) override;
    std::vector<std::uint8_t> Best(int stage) override;

private:
    ByteStore& m_store;
};

}  // namespace zorblent
