#pragma once

#include "GameFlowSystem/GameFlowState.hpp"

namespace Vellum::Platform {
class ServiceHub;
}

namespace Vellum::GameFlowSystem {

// The hosted services the start-up states prepare; null (with an error line) if the game runs without.
Platform::ServiceHub* StartupServices();

// Initialises the hosted services, then the social-network SDK, and fires "Finish".
class ServicesInit : public GameFlowState {
public:
    static constexpr const char* uiConnectingName = "DefaultLoadingUI";
    static constexpr const char* environment = "testers";

    void OnEnter(Platform::FlowGraph& graph) override;
    void OnExit(Platform::FlowGraph& graph) override {}

    Platform::Routine InitializeServices();
    static void InitCallback();
    static void OnHideApp(bool isGameShown);
};

// Starts the document database's dependency check without waiting for it, and fires "Finish".
class DatabaseInit : public GameFlowState {
public:
    static constexpr const char* uiConnectingName = "DefaultLoadingUI";

    void OnEnter(Platform::FlowGraph& graph) override;
    void OnExit(Platform::FlowGraph& graph) override {}

    Platform::Routine InitializeDatabase();
};

// Stands in for a check for downloadable content: waits a second and fires "Finish".
class LoadPackages : public GameFlowState {
public:
    static constexpr const char* LoadingUIName = "DefaultLoadingUI";

    void OnEnter(Platform::FlowGraph& graph) override;
    void OnExit(Platform::FlowGraph& graph) override {}

    Platform::Routine _checkAndroidAssets();
    Platform::Routine _checkiOSAssets();
};

}  // namespace Vellum::GameFlowSystem
