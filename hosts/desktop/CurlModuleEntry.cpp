// The network module's entry point (see CurlModule.h): everything else in the module is hidden.
#include "hosts/desktop/CurlModule.h"
#include "hosts/desktop/CurlTransport.h"

extern "C" __attribute__((visibility("default"))) zorblent::HttpTransport* ZorblentOpenCurlTransport(
    const char* address, std::size_t size, std::string* error) {
    return zorblent::CurlTransport::Open(std::string_view(address, size), error).release();
}

// The loader names the entry by string; this keeps the two from drifting apart.
static_assert(std::is_same_v<decltype(&ZorblentOpenCurlTransport), zorblent::CurlModuleOpen>);
