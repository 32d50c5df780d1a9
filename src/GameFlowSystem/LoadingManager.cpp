/*
 * Looks up loading overlays by name and passes progress reads and writes to the one held in
 * `current`. OpenUI fills that reference, and CloseUI empties it only after the overlay's own
 * closing routine has ended, so IsLoading stays true through a fade-out.
 */
#include "GameFlowSystem/LoadingManager.hpp"

#include "GameFlowSystem/UILoading.hpp"
#include "Platform/Log.hpp"

namespace Vellum::GameFlowSystem {

float LoadingManager::Progress() const {
    auto* overlay = current.get();
    return overlay ? overlay->GetProgress() : 100.0f;
}

void LoadingManager::SetProgress(float value) {
    if (auto* overlay = current.get()) overlay->SetProgress(value);
}

UILoading* LoadingManager::find(const std::string& name) const {
    for (const auto& entry : ui) {
        auto* overlay = entry.get();
        if (overlay && overlay->name() == name) return overlay;
    }
    return nullptr;
}

bool LoadingManager::IsUIValid(const std::string& name) const { return find(name) != nullptr; }

Platform::Routine LoadingManager::OpenUI(std::string name) {
    current.reset(find(name));
    auto* overlay = current.get();
    if (!overlay) co_return;
    overlay->SetProgress(0);
    co_await overlay->Open();
}

Platform::Routine LoadingManager::CloseUI() {
    auto* overlay = current.get();
    if (!overlay) co_return;
    // Copied before the wait, so the log line needs nothing from the overlay once it has closed.
    const std::string name = overlay->name();
    co_await overlay->Close();
    current.reset();
    Platform::Log::info("Loading overlay \"" + name + "\" closed");
}

}  // namespace Vellum::GameFlowSystem
