/*
 * Builds a tutorial scene inside the test engine, drives it with touches and quest events, and
 * reads its progress back as plain strings. SetUp prepares the behaviours, input and managers;
 * start then writes the player's flags, builds the objects switched off and activates them. The
 * readers go through the Tutorial singleton, so they follow whichever tutorial is alive, while
 * tutorialObject gives tests the scene object to switch on or destroy.
 */
#pragma once

#include "Account/AuthManager.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Cats/CatsFixture.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Quests/Backstory.hpp"
#include "Tutorial/TeacherSpeachBubbleManager.hpp"
#include "Tutorial/Tutorial.hpp"
#include "Tutorial/TutorialStates.hpp"

#include <memory>
#include <string>

namespace Vellum::Testing {

// A signed-in player with the catalogues loaded, the balances manager, and a tutorial object
// as the home scene builds it (dialog, speech bubble, mask), switched off until started.
class TutorialFixture : public CatsFixture {
protected:
    void SetUp() override {
        CatsFixture::SetUp();
        // The registry is filled before it moves into the engine; after provide this local pointer
        // is empty.
        auto registry = std::make_shared<Platform::StateBehaviourRegistry>();
        GameFlowSystem::registerTutorialStates(*registry);
        registry->add<GameFlowSystem::StoryNotify>("StoryNotify");
        registry->add<GameFlowSystem::BackstoryPage>("BackstoryPage");
        engine->provide(std::move(registry));
        input = &engine->addSystem(std::make_unique<Platform::InputSystem>());
        readyCatalogues();
        // The sign-in manager signs the cached player in and checks their status: let it
        // settle before a test sets the tutorial's flags.
        AuthManager::Instance();
        engine->createObject("PlayerManagers").addComponent<PlayerDataManager>();
        seconds(3);
    }

    AuthManager& auth() { return AuthManager::Instance(); }

    // The tutorial object, built off; `start` switches it on.
    Tutorial& buildTutorial() {
        auto& root = engine->createObject("Tutorial");
        // Off before any component is added, so the dialog, bubble and mask are all wired up by
        // the time the object is activated.
        root.SetActive(false);
        root.addComponent<Platform::Canvas>();
        auto& tutorial = root.addComponent<Tutorial>();
        auto& bubbles = root.addComponent<TeacherSpeachBubbleManager>();
        auto& dialog = engine->createObject("TeacherDialog", &root);
        dialog.addComponent<Platform::RectTransform>();
        auto& text = engine->createObject("TeacherDialogText", &dialog);
        text.addComponent<Platform::RectTransform>();
        text.addComponent<Platform::Text>();
        dialog.SetActive(false);
        auto& bubble = engine->createObject("SpeechBubble", &root);
        bubble.addComponent<Platform::RectTransform>();
        auto& bubbleText = bubble.addComponent<Platform::Text>();
        bubble.SetActive(false);
        // The bubble manager takes the Text component itself, while the tutorial below takes the
        // scene object that carries its text.
        bubbles.speechBubble = &bubble;
        bubbles.speechBubbleText = &bubbleText;
        auto& mask = engine->createObject("ScreenMask", &root);
        mask.addComponent<Platform::RectTransform>();
        tutorial.screenMask = &mask;
        tutorial.tutorialTeacherUI = &dialog;
        tutorial.tutorialTeacherText = &text;
        tutorialObject = &root;
        return tutorial;
    }

    Tutorial& start(const std::string& phase) {
        // The flags go in before activation so that the tutorial finds them when it wakes. An
        // empty phase stands for a player who has saved no progress.
        auth().isFirstTimePlay = true;
        auth().tutorialPhase = phase;
        Tutorial& tutorial = buildTutorial();
        tutorialObject->SetActive(true);
        frames(3);
        return tutorial;
    }

    // Gives an empty string while there is no tutorial or no graph, so stepUntil can poll it from
    // the first frame.
    std::string state() {
        if (!Tutorial::IsInitialized()) return {};
        auto* graph = Tutorial::Instance().GameFlow().graph.get();
        return graph ? graph->CurrentStateName() : std::string();
    }
    // Empty when there is no tutorial or no bubble manager, as well as when no line is showing.
    std::string bubble() {
        if (!Tutorial::IsInitialized()) return {};
        auto* manager = Tutorial::Instance().sceneObject().getComponent<TeacherSpeachBubbleManager>();
        return manager ? manager->CurrentText() : std::string();
    }
    bool dialogShown() { return Tutorial::IsInitialized() && Tutorial::Instance().TutorialTeacherUI()->activeSelf(); }

    // A touch on the screen for a frame, then released: what "tap to go on" waits for.
    void tapScreen() {
        input->pointerDown(0, {270, 480});
        frames();
        // Released where it was pressed, so the touch has no movement; the two frames after it let
        // a waiting state react before the caller checks.
        input->pointerUp(0, {270, 480});
        frames(2);
    }
    // Tests read the bubble right after this call without stepping a frame, so they depend on
    // listeners running inside NotifyEvent.
    void quest(const char* key) {
        EventArgs args(Events::QuestEvent, std::string(key));
        NotificationCenter::NotifyEvent(args);
    }
    void confirmReward() { NotificationCenter::NotifyEvent(Events::RewardConfirmed); }

    Platform::Button& button(const char* name, Platform::SceneObject* parent = nullptr) {
        auto& object = engine->createObject(name, parent);
        object.addComponent<Platform::RectTransform>();
        return object.addComponent<Platform::Button>();
    }

    // Null until buildTutorial runs, and replaced by each later build. After a test destroys the
    // object, this must not be used until another is built.
    Platform::SceneObject* tutorialObject = nullptr;
    // Not owned: the engine holds the system that SetUp adds.
    Platform::InputSystem* input = nullptr;
};

}  // namespace Vellum::Testing
