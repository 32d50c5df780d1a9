#pragma once

#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

#include <string>
#include <vector>

namespace Vellum::GameFlowSystem {

class UILoading;

// The loading overlays by name, and the one currently open. Owned by Global.
class LoadingManager {
public:
    std::vector<Platform::Ref<UILoading>> ui;
    Platform::Ref<UILoading> current;

    bool IsLoading() const { return static_cast<bool>(current); }
    // The open overlay's progress (0 to 1), or 100 when none is open.
    float Progress() const;
    void SetProgress(float value);

    bool IsUIValid(const std::string& name) const;
    // Makes the named overlay current, sets its progress to 0 and opens it.
    Platform::Routine OpenUI(std::string name);
    // Closes the current overlay, if any.
    Platform::Routine CloseUI();

private:
    UILoading* find(const std::string& name) const;
};

}  // namespace Vellum::GameFlowSystem
