#pragma once
// The platform the game believes it runs on. The desktop and headless builds say Desktop
// unless the runner sets another before the first frame (its "platform" script line), so that
// the phone-only paths (the iOS app-tracking request) can be played on a desktop.

#include <string_view>

#include "Platform/Core/RunState.h"

enum class PlatformKind { Android, IOS, Desktop };

class RuntimePlatform {
public:
    // What the running engine believes (Desktop in every new engine).
    static PlatformKind Current();
    static bool IsIOS() { return Current() == PlatformKind::IOS; }
    // Only before the first frame, so that nothing has read the old value yet; false (and no
    // change) later.
    static bool Set(PlatformKind platform);
    // "android", "ios", "desktop".
    static std::string_view Name(PlatformKind platform);
};
