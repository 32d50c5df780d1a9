/*
 * Sends the tutorial's record to the cloud save and turns its JSON text back into a SavedTutorial.
 * Both directions share the string fields "progress" and "isCompleted", so a change to one side
 * needs the other.
 */
#include "Tutorial/TutorialRecord.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/ServiceHub.hpp"

#include <nlohmann/json.hpp>

namespace Vellum {

using namespace Platform;

void saveTutorialRecord(std::map<std::string, std::string> record) {
    auto* hub = Engine::current().facility<ServiceHub>();
    if (!hub) {
        Log::error("Tutorial: no hosted services, the tutorial's progress is not saved");
        return;
    }
    std::map<std::string, CloudValue> values;
    values.emplace("tutorial", std::move(record));
    // The callback captures nothing, so it may run long after this function has returned.
    hub->cloudSave().save(values).then([](const ServiceTask<void>& done) {
        if (done.IsFaulted()) Log::error("Tutorial: saving the tutorial's progress failed: " + done.errorMessage());
    });
}

std::optional<SavedTutorial> readTutorialRecord(const std::string& text, std::string& error) {
    // With exceptions switched off, bad text yields a discarded value, which the next check
    // catches.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "is not a JSON object";
        return std::nullopt;
    }
    const auto progress = json.find("progress");
    if (progress == json.end() || !progress->is_string()) {
        error = "has no \"progress\"";
        return std::nullopt;
    }
    SavedTutorial saved;
    saved.progress = progress->get<std::string>();
    const auto completed = json.find("isCompleted");
    // Only the string "true" counts; a JSON boolean true or a missing field reads as not
    // completed.
    saved.completed = completed != json.end() && completed->is_string() && completed->get<std::string>() == "true";
    return saved;
}

}  // namespace Vellum
