// The mailbox's remote entries: "MAIL_ALL" (the list of ids) and each "MAIL_{id}", as the
// remote configuration publishes them. The input is MAIL_ALL, a zero byte, then the text every
// listed mail gets.
#include "Account/MailboxManager.hpp"
#include "FuzzSupport.hpp"
#include "Platform/Services/RemoteConfig.hpp"

namespace {

class FuzzedConfig final : public Vellum::Platform::RemoteConfig {
public:
    FuzzedConfig(std::string all, std::string mail) : all_(std::move(all)), mail_(std::move(mail)) {}
    std::string getJson(const std::string& key, const std::string& defaultValue) const override {
        if (key == ::MailboxManager::kAllMailKey) return all_;
        return key.rfind("MAIL_", 0) == 0 ? mail_ : defaultValue;
    }
    bool hasKey(const std::string& key) const override { return key.rfind("MAIL_", 0) == 0; }

private:
    std::string all_;
    std::string mail_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = Vellum::Fuzz::text(data, size);
    const auto split = input.find('\0');
    FuzzedConfig config(input.substr(0, split), split == std::string::npos ? std::string() : input.substr(split + 1));
    MailboxManager manager;
    manager.readFrom(config, Vellum::Platform::LocalDateTime{2026, 12, 23, 4, 0, 0});
    return 0;
}
