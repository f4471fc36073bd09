#pragma once
// What every store file the decoder takes must do: a refusal says why and keeps nothing; what
// it accepts encodes to a file that decodes to the same entries, bit for bit.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Platform/Store/StoreFormat.h"

inline bool SameStoreValue(const StoreValue& a, const StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (a.index() == 0) return std::get<0>(a) == std::get<0>(b);
    float x = std::get<1>(a), y = std::get<1>(b);
    if (x != x) return y != y;  // a NaN comes back as a NaN
    return std::memcmp(&x, &y, sizeof x) == 0;
}

inline void CheckStoreRoundTrip(std::string_view bytes) {
    StoreEntries entries;
    std::string error;
    if (!StoreFormat::Decode(bytes, entries, error)) {
        if (error.empty() || !entries.empty()) std::abort();
        return;
    }
    const std::string encoded = StoreFormat::Encode(entries);
    StoreEntries again;
    if (!StoreFormat::Decode(encoded, again, error)) std::abort();
    if (again.size() != entries.size()) std::abort();
    for (auto a = entries.begin(), b = again.begin(); a != entries.end(); ++a, ++b)
        if (a->first != b->first || !SameStoreValue(a->second, b->second)) std::abort();
}
