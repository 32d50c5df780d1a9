#pragma once

#include <string>

namespace Vellum::Platform {

// The name of the system's locale for messages ("en_US.UTF-8", "zh_TW.UTF-8"), as the POSIX
// variables give it: LC_ALL, then LC_MESSAGES, then LANG; empty when none is set. (A browser's
// build gets LANG from the browser's language.)
std::string systemLocaleName();

}  // namespace Vellum::Platform
