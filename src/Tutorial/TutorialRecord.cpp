/*
 * Wraps the given fields in one cloud entry and starts the save without holding up the caller,
 * whose only sign of failure is the log.
 */
#include "Tutorial/TutorialRecord.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/ServiceHub.hpp"

namespace Vellum {

using namespace Platform;

void saveTutorialRecord(std::map<std::string, std::string> record) {
    auto* hub = Engine::current().facility<ServiceHub>();
    if (!hub) {
        Log::error("Tutorial: no hosted services, the tutorial's progress is not saved");
        return;
    }
    std::map<std::string, CloudValue> values;
    // The key is the same text as Tutorial::CloudKey, so change both together.
    values.emplace("tutorial", std::move(record));
    hub->cloudSave().save(values).then([](const ServiceTask<void>& done) {
        if (done.IsFaulted()) Log::error("Tutorial: saving the tutorial's progress failed: " + done.errorMessage());
    });
}

}  // namespace Vellum
