#include "Account/MailboxManager.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/RemoteConfig.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/WallClock.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

using namespace Vellum::Platform;

namespace {

std::optional<LocalDateTime> dateField(const nlohmann::json& mail, const char* key) {
    auto it = mail.find(key);
    if (it == mail.end() || !it->is_string()) return std::nullopt;
    return LocalDateTime::parse(it->get<std::string>());
}

std::string textField(const nlohmann::json& mail, const char* key) {
    auto it = mail.find(key);
    return it != mail.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void MailboxManager::Start() { registerDump(); }

void MailboxManager::checkMailbox() {
    if (reading_) return;
    StartRoutine(readMailbox());
}

Routine MailboxManager::readMailbox() {
    reading_ = true;
    readAll();
    co_await NextFrame{};
    reading_ = false;
    ++readCount_;
}

bool MailboxManager::readAll() {
    auto* hub = engine().facility<ServiceHub>();
    if (!hub) {
        Log::error("Mailbox: no remote configuration");
        return false;
    }
    return readFrom(hub->remoteConfig(), wallClock(engine()).now());
}

bool MailboxManager::readFrom(const RemoteConfig& config, const LocalDateTime& now) {
    auto all = nlohmann::json::parse(config.getJson(kAllMailKey, "{}"), nullptr, false);
    if (all.is_discarded() || !all.is_object() || !all.contains("mailList") || !all["mailList"].is_array()) {
        Log::error("Mailbox: MAIL_ALL has no list of mail ids (\"mailList\")");
        return false;
    }
    for (const auto& idValue : all["mailList"]) {
        if (!idValue.is_number_integer()) {
            Log::error("Mailbox: MAIL_ALL lists an id that is not a whole number: " + idValue.dump());
            return false;
        }
        const auto id = idValue.get<std::int32_t>();
        const std::string key = "MAIL_" + std::to_string(id);
        const std::string text = config.getJson(key, "");
        if (text.empty()) {
            Log::error("Remote config key " + key + " cannot be found.");
            continue;
        }
        auto mail = nlohmann::json::parse(text, nullptr, false);
        if (mail.is_discarded() || !mail.is_object()) {
            Log::error("Mailbox: " + key + " is not a JSON object");
            return false;
        }
        auto endAt = dateField(mail, "endAt");
        auto createdAt = dateField(mail, "createdAt");
        if (!endAt || !createdAt) {
            Log::error("Mailbox: " + key + " has a \"createdAt\" or \"endAt\" that is not a date and time");
            return false;
        }
        if (*endAt < now) continue;
        const bool listed = std::any_of(mailList.begin(), mailList.end(), [id](const MailModel& m) { return m.id == id; });
        if (listed) continue;
        MailModel model;
        model.id = id;
        model.title = textField(mail, "title");
        model.content = textField(mail, "content");
        model.createdAt = *createdAt;
        model.endAt = *endAt;
        mailList.push_back(std::move(model));
    }
    return true;
}

void MailboxManager::registerDump() {
    Ref<MailboxManager> self(this);
    stateDump(engine()).add("mail", [self] {
        if (!self) return std::string("null");
        nlohmann::json ids = nlohmann::json::array();
        for (const auto& mail : self->mailList) ids.push_back(mail.id);
        return ids.dump();
    });
}
