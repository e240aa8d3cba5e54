// The network module's entry point (see CurlModule.h): everything else in the module is hidden.
#include <cstdlib>
#include <utility>

#include "hosts/desktop/CurlModule.h"
#include "hosts/desktop/CurlTransport.h"

// The score server's certificate is verified against the system's store, or against the PEM file
// $ZORBLENT_SCORE_SERVER_CA names instead (a server whose certificate was made for a test, or by
// an operator's own CA). Verification is never turned off.
extern "C" __attribute__((visibility("default"))) zorblent::HttpTransport* ZorblentOpenCurlTransport(
    const char* address, std::size_t size, std::string* error) {
    zorblent::CurlTransportOptions options;
    if (const char* file = std::getenv("ZORBLENT_SCORE_SERVER_CA"); file != nullptr) options.trustFile = file;
    return zorblent::CurlTransport::Open(std::string_view(address, size), error, std::move(options)).release();
}

// The loader names the entry by string; this keeps the two from drifting apart.
static_assert(std::is_same_v<decltype(&ZorblentOpenCurlTransport), zorblent::CurlModuleOpen>);
