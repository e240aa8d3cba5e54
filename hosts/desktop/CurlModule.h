// The desktop's transport to the score server, loaded only when a server is set: libcurl brings
// libssl, libcrypto and a dozen more libraries (some 4 MB resident, and their start-up work), which
// a game that keeps its scores on the device never needs. The transport (CurlTransport) is built
// into a small module beside the program, opened with dlopen the first time a server is named and
// kept for the rest of the run.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/services/online/HttpTransport.h"

namespace zorblent {

// The module's one entry point, looked up by this name.
inline constexpr const char* kCurlModuleEntry = "ZorblentOpenCurlTransport";
using CurlModuleOpen = HttpTransport* (*)(const char* address, std::size_t size, std::string* error);

class CurlModule {
public:
    // The module installed beside the running program.
    static std::string InstalledPath();
    // The transport to `address` through the module at `modulePath`, or nothing with `error` naming
    // why (the address refused, or the module missing or not ours).
    static std::unique_ptr<HttpTransport> Open(std::string_view address, std::string* error,
                                               const std::string& modulePath = InstalledPath());
};

}  // namespace zorblent
