/*
 * Drives the startup scene against a service hub that keeps its data in a temporary directory,
 * pressing buttons and stepping frames as a player would. SetUp builds the engine, then install
 * adds the hub, the frame barrier and the scenes. A test that restarts the engine calls install
 * again before it touches hub. Cloud entries are seeded before startGame so that the sign-in finds
 * them.
 */
#pragma once

#include "Account/GameEconomy.hpp"
#include "Account/AuthManager.hpp"
#include "Framework/Global.hpp"
#include "GameFlowSystem/UILoading.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Preferences.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/InputField.hpp"
#include "Scenes/GameScenes.hpp"
#include "Scenes/SignInScreen.hpp"
#include "Support/EngineFixture.hpp"

#include <map>
#include <set>
#include <string>

namespace Vellum::Testing {

// The game's own "Startup" scene on the embedded backend, with helpers to arrange
// what the cloud and the device hold before the sign-in runs.
class AuthManagerFixture : public EngineFixture {
protected:
    void SetUp() override {
        // The base goes first because install needs the engine and the data directory.
        EngineFixture::SetUp();
        install();
    }

    // Read by install during SetUp, after construction, so an override in a derived fixture takes
    // effect.
    virtual Platform::ServiceHubSettings hubSettings() { return GameServiceSettings(); }

    void install() {
        hub = &engine->provide(
            std::make_shared<Platform::ServiceHub>(dataDir->path(), engine->mainThread(), hubSettings()));
        // The pointer is captured by value, so this barrier keeps waiting on the hub installed
        // with it, even after the member hub changes.
        engine->setFrameBarrier([h = hub] { h->waitForBackend(); });
        Scenes::installGame(*engine);
    }

    template <class T>
    bool await(const Platform::ServiceTask<T>& task, int maxFrames = 120) {
        // False means that the frames ran out or that the task completed with a failure.
        return stepUntil([&] { return task.IsCompleted(); }, maxFrames) && task.succeeded();
    }

    // A returning player: signed in once, with these cloud entries; the session token stays cached.
    void seedPlayer(const std::map<std::string, Platform::CloudValue>& values) {
        ASSERT_TRUE(await(hub->core().initialize({"testers"})));
        ASSERT_TRUE(await(hub->auth().signInAnonymously()));
        if (!values.empty()) {
            ASSERT_TRUE(await(hub->cloudSave().save(values)));
        }
        firstPlayer = hub->auth().playerId();
        // Passing false keeps the session token, so the next start can sign in as this player
        // without a tap.
        hub->auth().signOut(false);
    }

    std::map<std::string, std::string> cloudValues(const std::set<std::string>& keys) {
        auto task = hub->cloudSave().load(keys);
        EXPECT_TRUE(await(task));
        return task.succeeded() ? task.result() : std::map<std::string, std::string>{};
    }

    void startGame() { ASSERT_TRUE(engine->scenes().loadScene("Startup")); }

    bool shown(const char* name) const { return engine->find(name) != nullptr; }

    bool click(const char* name) {
        auto* object = engine->find(name);
        auto* button = object ? object->getComponent<Platform::Button>() : nullptr;
        // A missing object, a missing Button and a disabled one all give false, so tests also use
        // click to check that a button refuses taps.
        if (!button || !button->IsInteractable()) return false;
        button->onClick.Invoke();
        return true;
    }

    void typeName(const std::string& name) {
        // Call only while the name panel is up: the lookup results are used unchecked.
        engine->find(Scenes::kNameInputField)->getComponent<Platform::InputField>()->setText(name);
    }

    std::string flowState() const {
        auto* graph = Global::IsInitialized() ? Global::Instance().gameFlow.graph.get() : nullptr;
        return graph ? graph->CurrentStateName() : std::string();
    }

    // Steps until the sign-in let the flow go on; records any panel seen on the way.
    bool untilSignedIn(int maxFrames = 900) {
        return stepUntil(
            [&] {
                // The flags only ever turn on here, so a test that signs in twice resets them in
                // between.
                sawTerms = sawTerms || shown(Scenes::kTOSPanel);
                sawName = sawName || shown(Scenes::kChooseNamePanel);
                const std::string state = flowState();
                return state == "ParseAccountInfo" || state == "GamePlay";
            },
            maxFrames);
    }

    // A new player on the screen: anonymous sign-in, terms, name.
    void signUp(const std::string& name) {
        ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kAnonymousSignInButton); }));
        ASSERT_TRUE(click(Scenes::kAnonymousSignInButton));
        ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kTOSPanel); }));
        ASSERT_TRUE(click(Scenes::kAcceptToSButton));
        ASSERT_TRUE(stepUntil([&] { return shown(Scenes::kChooseNamePanel); }));
        typeName(name);
        ASSERT_TRUE(click(Scenes::kConfirmNameButton));
        ASSERT_TRUE(untilSignedIn());
    }

    AuthManager& auth() { return AuthManager::Instance(); }

    Platform::ServiceHub* hub = nullptr;
    std::string firstPlayer;
    bool sawTerms = false;
    bool sawName = false;
};

}  // namespace Vellum::Testing
