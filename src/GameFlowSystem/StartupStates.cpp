/*
 * Runs the start-up steps of the game flow. A state's OnEnter starts a routine on a Global object,
 * and that routine ends by firing "Finish" on the global flow so that the graph can move on. The
 * hosted-services step holds the flow until its request is through, while the database step leaves
 * its check to report through a callback. Both go on to "Finish" when there is no service hub.
 */
#include "GameFlowSystem/StartupStates.hpp"

#include "Framework/ConnectionPrompt.hpp"
#include "Framework/Global.hpp"
#include "Framework/ServiceRetry.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/DocumentDatabase.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"
#include "Platform/Services/SocialSdk.hpp"

#include <string>

namespace Vellum::GameFlowSystem {

using Platform::Log;
using Platform::NextFrame;
using Platform::Routine;

Platform::ServiceHub* StartupServices() {
    auto* hub = Platform::Engine::current().facility<Platform::ServiceHub>();
    if (!hub) Log::error("No hosted services are available to this game");
    return hub;
}

void ServicesInit::OnEnter(Platform::FlowGraph& graph) { Global().StartRoutine(InitializeServices()); }

Routine ServicesInit::InitializeServices() {
    Log::info("Initializing hosted services...");
    auto* hub = StartupServices();
    if (hub) {
        // A start-up that fails (the database locked by another program for a moment...)
        // is tried again after a growing delay, then on the player's tap: signing in
        // needs the services, so the flow waits here until they are up.
        auto initialize = [hub] {
            // Each call starts a fresh task, which is why RetryRequest is handed this callable and
            // not a task. The log hook is attached per task, so a failed attempt leaves its own
            // error line.
            Platform::InitializationOptions options;
            options.environmentName = environment;
            auto task = hub->core().initialize(options);
            task.then([](const Platform::ServiceTask<void>& done) {
                if (done.IsFaulted()) Log::error("Hosted services failed to initialize: " + done.errorMessage());
            });
            return task;
        };
        const std::string what = "Starting the hosted services";
        // The embedded backend's database is the player's save: the panel says it cannot be
        // read (left as it is). A hosted server that does not answer is a connection to check.
        RetryPolicy policy;
        policy.promptMessage = hub->remote() ? ConnectionPrompt::kMessage : ConnectionPrompt::kSaveUnreadableMessage;
        co_await RetryRequest(what, initialize, policy);
        Log::info("Hosted services initialized.");
    }

    Log::info("Initializing social-network SDK...");
    if (hub) {
        auto& social = hub->socialSdk();
        // An SDK that is already initialized only needs activating. Otherwise activation is left
        // to InitCallback, which the SDK is given here.
        if (social.isInitialized()) {
            social.activateApp();
        } else {
            social.init(&ServicesInit::InitCallback, &ServicesInit::OnHideApp);
        }
    }
    Log::info("Social-network SDK initialized.");
    // Without a hub nothing above suspends, so this wait is what keeps "Finish" from following in
    // the same run of the routine.
    co_await NextFrame{};
    Global().gameFlow.Finish();
}

void ServicesInit::InitCallback() {
    // The callback is static and receives no result, so it looks the hub up again and reads the
    // outcome from the SDK itself.
    auto* hub = Platform::Engine::current().facility<Platform::ServiceHub>();
    if (hub && hub->socialSdk().isInitialized()) {
        hub->socialSdk().activateApp();
    } else {
        Log::error("Failed to Initialize the social-network SDK");
    }
}

// Stops scaled game time while the game is hidden. Showing it again sets the scale to 1, not to
// the value it had before.
void ServicesInit::OnHideApp(bool isGameShown) { Platform::Engine::current().time().setTimeScale(isGameShown ? 1.0f : 0.0f); }

void DatabaseInit::OnEnter(Platform::FlowGraph& graph) {
    // A Global on the graph's own object is preferred for running the routine, with the global
    // accessor as the fallback. "Finish" goes through the accessor in both cases.
    auto* global = graph.sceneObject().getComponent<::Vellum::Global>();
    if (!global) global = &Global();
    global->StartRoutine(InitializeDatabase());
}

Routine DatabaseInit::InitializeDatabase() {
    Log::info("Initializing document database...");
    if (auto* hub = StartupServices()) {
        hub->documents().checkAndFixDependencies().then([](const Platform::ServiceTask<Platform::DependencyStatus>& task) {
            // The fault is tested first, so result() is read only from a task that did not fault.
            // A fault means the check itself failed; another status than Available means it ran
            // and found the dependencies unusable. Both are logged and neither holds the flow
            // back.
            if (task.IsFaulted()) {
                Log::error("Could not resolve all document database dependencies: " + task.errorMessage());
            } else if (task.result() != Platform::DependencyStatus::Available) {
                Log::error("Could not resolve all document database dependencies: " +
                           std::string(Platform::toString(task.result())));
            }
        });
    }
    co_await NextFrame{};
    Global().gameFlow.Finish();
}

void LoadPackages::OnEnter(Platform::FlowGraph& graph) { Global().StartRoutine(_checkAndroidAssets()); }

Routine LoadPackages::_checkAndroidAssets() {
    Log::info("Checking for new packages...");
    co_await Platform::WaitForSeconds{1.0};
    Global().gameFlow.Finish();
}

Routine LoadPackages::_checkiOSAssets() {
    Log::info("Checking for new packages...");
    co_await Platform::WaitForSeconds{1.0};
    Global().gameFlow.Finish();
}

}  // namespace Vellum::GameFlowSystem
