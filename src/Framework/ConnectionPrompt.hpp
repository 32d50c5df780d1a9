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
    static constexpr const char* kMessage = "連線失敗，請確認網路連線後再試一次。";
    static constexpr const char* kSaveUnreadableMessage = "無法讀取你的存檔。存檔檔案保持原樣，沒有被更動。";

    // Shows the panel (made on first use, kept across scene loads) with `message`; the
    // flag turns true when the player taps to try again.
    static std::shared_ptr<bool> Show(Platform::Engine& engine, const std::string& message = kMessage);

    void Retry();
    std::size_t waiting() const { return waiting_.size(); }
    std::string message() const;

private:
    friend ConnectionPrompt& buildConnectionPrompt(Platform::Engine& engine);
    std::vector<std::shared_ptr<bool>> waiting_;
    Platform::Ref<Platform::Text> message_;
};

}  // namespace Vellum
