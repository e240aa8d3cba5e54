#include "hosts/web/WebStorage.h"

#include <emscripten.h>

#include <cstdlib>

namespace zorblent {

namespace {

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
// Both return malloc'd UTF-8 (freed by the caller) or null; `status` is 0 for found / written,
// 1 for nothing stored, 2 for an error whose message is the returned text.
EM_JS(char*, zorblent_storage_read, (const char* name, int* status), {
    try {
        const value = window.localStorage.getItem(UTF8ToString(name));
        HEAP32[status >> 2] = value === null ? 1 : 0;
        return value === null ? 0 : stringToNewUTF8(value);
    } catch (e) {
        HEAP32[status >> 2] = 2;
        return stringToNewUTF8(String(e && e.message ? e.message : e));
    }
});

// A tab that does not own the saved progress (hosts/web/shell/tabs.js) writes nothing.
EM_JS(char*, zorblent_storage_write, (const char* name, const char* text, int length), {
    if (window.zorblentTabs && !window.zorblentTabs.saves()) return stringToNewUTF8("the game is open in another tab, which saves");
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text, length));
        return 0;
    } catch (e) {
        return stringToNewUTF8(String(e && e.message ? e.message : e) || "the storage refused the write");
    }
});
// clang-format on

std::string Take(char* text) {
    std::string out = text != nullptr ? text : "";
    std::free(text);
    return out;
}

}  // namespace

std::optional<std::string> ReadWebStorage(std::string_view name, std::string* error) {
    const std::string key(name);
    int status = 0;
    std::string value = Take(zorblent_storage_read(key.c_str(), &status));
    if (status == 0) return value;
    if (status == 2 && error != nullptr) *error = key + ": the browser's storage cannot be read: " + value;
    return std::nullopt;
}

bool WriteWebStorage(std::string_view name, std::string_view text, std::string* error) {
    const std::string key(name);
    const std::string value(text);
    char* problem = zorblent_storage_write(key.c_str(), value.c_str(), static_cast<int>(value.size()));
    if (problem == nullptr) return true;
    if (error != nullptr)
        *error = key + ": the browser's storage refused the write: " + Take(problem);
    else
        std::free(problem);
    return false;
}

}  // namespace zorblent
