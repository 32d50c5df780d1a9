#pragma once

#include "Platform/Component.hpp"

#include <memory>
#include <vector>

namespace Vellum::Platform {
class Engine;
}

namespace Vellum {

// The on-screen "connection failed" message with a button to try again. One panel
// serves every load that is waiting; tapping the button wakes them all and hides it.
class ConnectionPrompt : public Platform::Component {
public:
    static constexpr const char* kPanelName = "ConnectionFailedPanel";
    static constexpr const char* kRetryButtonName = "RetryConnectionButton";
    static constexpr const char* kMessage = "連線失敗，請確認網路連線後再試一次。";

    // Shows the panel (made on first use, kept across scene loads); the flag turns
    // true when the player taps to try again.
    static std::shared_ptr<bool> Show(Platform::Engine& engine);

    void Retry();
    std::size_t waiting() const { return waiting_.size(); }

private:
    std::vector<std::shared_ptr<bool>> waiting_;
};

}  // namespace Vellum
