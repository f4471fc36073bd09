// Any bytes as a store file: decoding answers with the entries or an error, never a crash;
// decoded entries encode to a file that decodes to the same entries.
#include <cstdint>

#include "tests/Fuzz/StoreRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckStoreRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
