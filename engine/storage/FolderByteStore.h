// A byte store kept as one file per name in a folder, made when the first entry is written.
#pragma once

#include <string>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/ByteStore.h"

namespace zorblent {

class FolderByteStore final : public ByteStore {
public:
    explicit FolderByteStore(std::string folder, FileAccess access = FileAccess::Shared)
        : m_folder(std::move(folder)), m_access(access) {}

    bool Read(std::string_view name, std::string* bytes) override;
    bool Write(std::string_view name, std::string_view bytes, std::string* error) override;
    void Remove(std::string_view name) override;
    bool ReadBlocks(std::string_view name, const std::function<bool(std::string_view block)>& block) override;
    bool WriteBlocks(std::string_view name, std::span<const std::string_view> pieces, std::string* error) override;
    std::unique_ptr<ByteReader> OpenReader(std::string_view name) override;

    const std::string& Folder() const { return m_folder; }
    // The file that holds `name`'s bytes; empty for a name that is not a plain file name.
    std::string PathOf(std::string_view name) const;

private:
    std::string m_folder;
    FileAccess m_access;
};

}  // namespace zorblent
