/*
 * Reads and sets the platform kept in the running engine's ServicesState, and maps each kind to
 * its name.
 */
#include "Platform/Services/RuntimePlatform.h"

#include "Platform/Core/Time.h"
#include "Platform/Services/ServicesState.h"

PlatformKind RuntimePlatform::Current() {
    return RunState<ServicesState>::Get().platform;
}

bool RuntimePlatform::Set(PlatformKind platform) {
    if (Time::frameCount() > 0) return false;
    RunState<ServicesState>::Get().platform = platform;
    return true;
}

std::string_view RuntimePlatform::Name(PlatformKind platform) {
    switch (platform) {
        case PlatformKind::Android:
            return "android";
        case PlatformKind::IOS:
            return "ios";
        case PlatformKind::Desktop:
            return "desktop";
    }
    // Reached only by a value outside the enum; the three cases return above.
    return "desktop";
}
