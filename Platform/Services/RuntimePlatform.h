#pragma once
// The platform the game believes it runs on. The desktop and headless builds say Desktop
// unless the runner sets another before the first frame (its "platform" script line), so that
// the phone-only paths (the iOS app-tracking request) can be played on a desktop.

#include <optional>
#include <string_view>

enum class PlatformKind { Android, IOS, Desktop };

class RuntimePlatform {
public:
    static PlatformKind Current() { return s_current; }
    static bool IsIOS() { return s_current == PlatformKind::IOS; }
    // Only before the first frame, so that nothing has read the old value yet; false (and no
    // change) later.
    static bool Set(PlatformKind platform);
    // "android", "ios", "desktop".
    static std::optional<PlatformKind> Parse(std::string_view text);
    static std::string_view Name(PlatformKind platform);
    // Back to Desktop (end of a run).
    static void Reset() { s_current = PlatformKind::Desktop; }

private:
    static inline PlatformKind s_current = PlatformKind::Desktop;
};
