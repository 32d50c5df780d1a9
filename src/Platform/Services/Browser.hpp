#pragma once

#include <string>
#include <vector>

namespace Vellum::Platform {

class Browser {
public:
    virtual ~Browser() = default;
    // Opens an http:// or https:// address in the system browser; anything else is
    // refused (logged) and returns false.
    virtual bool openUrl(const std::string& url) = 0;
    // The addresses handed over so far, in order (what tests look at).
    virtual std::vector<std::string> openedUrls() const = 0;
};

}  // namespace Vellum::Platform
