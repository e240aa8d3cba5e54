/*
 * Puts the store's prefix before each name and passes reads and writes to the whole-text functions
 * of WebStorage. Removal has its own JavaScript call, which, like the write, does nothing in a tab
 * that does not own the saved progress.
 */
#include "hosts/web/WebStorageByteStore.h"

#include <emscripten.h>

#include "hosts/web/WebStorage.h"

namespace zorblent {

namespace {

// clang-format off
EM_JS(void, zorblent_storage_remove, (const char* name), {
    if (window.zorblentTabs && !window.zorblentTabs.saves()) return;
    try {
        window.localStorage.removeItem(UTF8ToString(name));
    } catch (e) {
    }
});
// clang-format on

}  // namespace

// False leaves `bytes` as it was, whether nothing is stored or the storage cannot be read.
bool WebStorageByteStore::Read(std::string_view name, std::string* bytes) {
    std::string error;
    std::optional<std::string> text = ReadWebStorage(m_prefix + std::string(name), &error);
    if (!text) return false;
    *bytes = std::move(*text);
    return true;
}

bool WebStorageByteStore::Write(std::string_view name, std::string_view bytes, std::string* error) {
    return WriteWebStorage(m_prefix + std::string(name), bytes, error);
}

void WebStorageByteStore::Remove(std::string_view name) {
    zorblent_storage_remove((m_prefix + std::string(name)).c_str());
}

}  // namespace zorblent
