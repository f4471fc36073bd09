// Any bytes as the entries of a store file, behind a header that is right for them (their
// length and checksum): random bytes rarely get past the checksum, so the file target alone
// seldom reaches the lines' parser. The same promises as for a whole file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/Fuzz/StoreRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(StoreFormat::Crc32(body)));
    std::string file = "threadlock-store 1 bytes=" + std::to_string(size) + " crc32=" + crc + "\n";
    file += body;
    CheckStoreRoundTrip(file);
    return 0;
}
