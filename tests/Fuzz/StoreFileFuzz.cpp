// Any bytes as a store file: decoding answers with the entries or an error, never a crash;
// decoded entries encode to a file that decodes to the same entries.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Platform/Store/StoreFormat.h"

namespace {
bool SameValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (a.index() == 0) return std::get<0>(a) == std::get<0>(b);
    float x = std::get<1>(a), y = std::get<1>(b);
    if (x != x) return y != y;  // a NaN comes back as a NaN
    return std::memcmp(&x, &y, sizeof x) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    StoreEntries entries;
    std::string error;
    if (!StoreFormat::Decode(bytes, entries, error)) {
        if (error.empty() || !entries.empty()) std::abort();
        return 0;
    }
    std::string encoded = StoreFormat::Encode(entries);
    StoreEntries again;
    if (!StoreFormat::Decode(encoded, again, error)) std::abort();
    if (again.size() != entries.size()) std::abort();
    for (auto a = entries.begin(), b = again.begin(); a != entries.end(); ++a, ++b)
        if (a->first != b->first || !SameValue(a->second, b->second)) std::abort();
    return 0;
}
