#pragma once

#include <string>

namespace Vellum::Shop {

// The platform the game was built for, as the advertisement units are chosen by it.
inline constexpr bool kRunsOnIOS =
#if defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    true;
#else
    false;
#endif
inline constexpr bool kRunsOnAndroid =
#if defined(__ANDROID__)
    true;
#else
    false;
#endif

// The iOS unit on iOS, the Android unit everywhere else.
inline const std::string& platformUnit(const std::string& android, const std::string& iOS) {
    return kRunsOnIOS ? iOS : android;
}

}  // namespace Vellum::Shop
