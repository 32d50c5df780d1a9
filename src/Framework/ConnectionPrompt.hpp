#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {
class Engine;
class Text;
}

namespace Vellum {

// The on-screen "connection failed" message with a button to try again. One panel
// serves every load that is waiting; tapping the button wakes them all and hides it.
class ConnectionPrompt : public Platform::Component {
public:
    static constexpr const char* kPanelName = "ConnectionFailedPanel";
    static constexpr const char* kRetryButtonName = "RetryConnectionButton";
    // The keys of its messages: the connection failed, the save could not be read.
    static constexpr const char* kMessage = "Connection.Failed";
    static constexpr const char* kSaveUnreadableMessage = "Connection.SaveUnreadable";

    // Shows the panel (made on first use, kept across scene loads) with the message of the key
    // `message`; the flag turns true when the player taps to try again.
    static std::shared_ptr<bool> Show(Platform::Engine& engine, const std::string& message = kMessage);

    void Retry();
    std::size_t waiting() const { return waiting_.size(); }
    // The key of the message shown.
    std::string message() const { return messageKey_; }

private:
    friend ConnectionPrompt& buildConnectionPrompt(Platform::Engine& engine);
    std::vector<std::shared_ptr<bool>> waiting_;
    Platform::Ref<Platform::Text> message_;
    std::string messageKey_ = kMessage;
};

}  // namespace Vellum
