#pragma once

#include "Platform/Services/Browser.hpp"

#include <sys/types.h>

namespace Vellum::Platform::Local {

// Hands web addresses to the desktop's opener ("xdg-open"), started without a shell, or only
// records them (tests, headless runs).
class SystemBrowser final : public Browser {
public:
    explicit SystemBrowser(bool recordOnly) : recordOnly_(recordOnly) {}
    ~SystemBrowser() override;
    SystemBrowser(const SystemBrowser&) = delete;
    SystemBrowser& operator=(const SystemBrowser&) = delete;

    bool openUrl(const std::string& url) override;
    std::vector<std::string> openedUrls() const override { return opened_; }

private:
    void reapFinished();

    bool recordOnly_;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
};

}  // namespace Vellum::Platform::Local
