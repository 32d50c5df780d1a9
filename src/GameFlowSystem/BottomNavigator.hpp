#pragma once

#include "Platform/Component.hpp"

#include <string>

namespace Vellum::GameFlowSystem {

// What the navigation buttons call: set a branch of the main flow, go back, or finish a screen.
class BottomNavigator : public Platform::Component {
public:
    void SceneBranchTo(const std::string& _sceneName);
    void SceneBrachBack();
    void SceneFinish();
};

}  // namespace Vellum::GameFlowSystem
