#pragma once

#include "Platform/Services/Clipboard.hpp"

namespace Vellum::Platform::Local {

// The system clipboard when a window system is up, and a copy kept here in any case
// (headless runs and tests read it back).
class LocalClipboard final : public Clipboard {
public:
    void setText(const std::string& text) override;
    std::string text() const override;

private:
    std::string text_;
};

}  // namespace Vellum::Platform::Local
