/*
 * Loads the network module as a shared library and asks its entry point for a transport; a failed
 * load or lookup returns null with the reason in error.
 */
#include "hosts/desktop/CurlModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace zorblent {

std::string CurlModule::InstalledPath() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    // With the link unreadable this gives ./zorblent-curl.so, whose slash makes dlopen take it as
    // a path instead of searching the library directories.
    return (failed ? std::filesystem::path(".") : program.parent_path()) / "zorblent-curl.so";
}

std::unique_ptr<HttpTransport> CurlModule::Open(std::string_view address, std::string* error,
                                                const std::string& modulePath) {
    // Never closed: libcurl and OpenSSL keep process-wide state that an unload would leave behind.
    void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        *error = "the network module cannot be loaded: " + std::string(why != nullptr ? why : modulePath);
        return nullptr;
    }
    auto open = reinterpret_cast<CurlModuleOpen>(dlsym(module, kCurlModuleEntry));
    if (open == nullptr) {
        *error = modulePath + " is not the game's network module (it has no " + kCurlModuleEntry + ")";
        return nullptr;
    }
    // The entry point gives up ownership of the raw pointer it returns; a null from it becomes an
    // empty result.
    return std::unique_ptr<HttpTransport>(open(address.data(), address.size(), error));
}

}  // namespace zorblent
