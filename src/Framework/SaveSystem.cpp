/*
 * Passes whole texts to and from the engine's file store and turns a failed write into an error
 * line. The JSON overload only builds its text and then saves through SaveText.
 */
#include "Framework/SaveSystem.hpp"

#include "Platform/Engine.hpp"
#include "Platform/FileStore.hpp"
#include "Platform/Log.hpp"

namespace Vellum::SaveSystem {

bool SaveText(const std::string& saveFileName, const std::string& text) {
    std::string error;
    if (!Platform::Engine::current().files().writeText(saveFileName, text, error)) {
        Platform::Log::error("Could not save " + saveFileName + ": " + error);
        return false;
    }
    return true;
}

std::optional<std::string> LoadText(const std::string& saveFileName) {
    return Platform::Engine::current().files().readText(saveFileName);
}

bool SaveByJson(const std::string& saveFileName, const nlohmann::ordered_json& date) {
    std::string text;
    try {
        // The text is complete before the store is touched: dump() throws on a string that is not
        // valid UTF-8, and leaving here means no write has begun. Ordered and plain JSON throw the
        // same exception types, so the catch covers both.
        text = date.dump();
    } catch (const nlohmann::json::exception& e) {
        LogUnsaved(saveFileName, e.what());
        return false;
    }
    return SaveText(saveFileName, text);
}

void LogUnsaved(const std::string& saveFileName, const std::string& why) {
    Platform::Log::error("Could not save " + saveFileName + ": " + why);
}

void LogDamaged(const std::string& saveFileName, const std::string& why) {
    // Kept aside, so the next save does not overwrite what the player had.
    Platform::Engine::current().files().keepDamagedAside(saveFileName, why);
}

}  // namespace Vellum::SaveSystem
