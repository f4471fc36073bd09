// Any bytes as the advertising settings (Assets/Settings/AdSettings.json): never a failure,
// never a crash; every problem is an error line naming the file, and what comes out is
// usable (unit identifiers that are not empty).
#include <cstdint>

#include "Platform/Services/AdSettings.h"
#include "tests/Fuzz/AssetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietLog quiet;
    const AdSettings s =
        AdSettings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), FuzzSource);
    if (s.bannerId.empty() || s.interstitialId.empty() || s.rewardedId.empty()) std::abort();
    return 0;
}
