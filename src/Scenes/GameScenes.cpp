/*
 * Ties the string names used by flow graphs and scene changes to the C++ code behind them. One
 * function maps state names to behaviour types, another maps scene names to the builder functions
 * that fill them. installGame runs both, makes the behaviour registry reachable as an engine
 * facility, and then adds the session, reward and tutorial dumps. Nothing is stored here: all
 * registrations live in the registry and engine passed in.
 */
#include "Scenes/GameScenes.hpp"

#include "Account/ParseAccountInfo.hpp"
#include "Framework/Localization.hpp"
#include "GameFlowSystem/LoadSceneState.hpp"
#include "GameFlowSystem/MainFlowStates.hpp"
#include "GameFlowSystem/SlidingPanelState.hpp"
#include "GameFlowSystem/StartupStates.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Quests/IconAnimationStates.hpp"
#include "Scenes/GachaScreen.hpp"
#include "Scenes/HomeScene.hpp"
#include "Quests/Backstory.hpp"
#include "Scenes/CatMarketScene.hpp"
#include "Scenes/GemStoreScene.hpp"
#include "Scenes/AdventureScreen.hpp"
#include "Scenes/CollectionScreen.hpp"
#include "Scenes/PlaceholderScenes.hpp"
#include "Scenes/SessionDump.hpp"
#include "Scenes/StartupScene.hpp"
#include "Summon/RewardDump.hpp"
#include "Tutorial/TutorialDump.hpp"
#include "Tutorial/TutorialStates.hpp"

#include <memory>

namespace Vellum::Scenes {

// Each string has to match the class name written in a graph asset, so a C++ type may be renamed
// freely as long as its string stays the same.
void registerStateBehaviours(Platform::StateBehaviourRegistry& registry) {
    using namespace GameFlowSystem;
    registry.add<ServicesInit>("ServicesInit");
    registry.add<DatabaseInit>("DatabaseInit");
    registry.add<LoadPackages>("LoadPackages");
    registry.add<ParseAccountInfo>("ParseAccountInfo");
    registry.add<LoadSceneState>("LoadSceneState");
    registry.add<SlideNoticeState>("SlideNoticeState");
    registry.add<PulseIconState>("PulseIconState");
    registry.add<SignInStep>("SignInStep");
    registry.add<HomeStep>("HomeStep");
    registry.add<ScreenBranch>("ScreenBranch");
    registry.add<StoryNotify>("StoryNotify");
    registry.add<BackstoryPage>("BackstoryPage");
    registerTutorialStates(registry);
    registry.add<SlidingPanelState>("SlidingPanelState");
}

void registerGameScenes(Platform::Engine& engine) {
    auto& scenes = engine.scenes();
    scenes.registerScene("Startup", buildStartupScene);
    scenes.registerScene("GamePlay", buildHomeScene);
    scenes.registerScene("Gacha", buildGachaScreen);
    scenes.registerScene("CatMarket", buildCatMarketScene);
    scenes.registerScene("GemStore", buildGemStoreScene);
    scenes.registerScene(kAdventureScene, buildAdventureScreen);
    scenes.registerScene(kCollectionsScene, buildCollectionScreen);
    registerPlaceholderScenes(scenes);
}

void installGame(Platform::Engine& engine) {
    // An engine that already has a behaviour registry keeps it and its contents. The scene and
    // dump registrations below this block run on each call regardless.
    if (!engine.facility<Platform::StateBehaviourRegistry>()) {
        auto registry = std::make_shared<Platform::StateBehaviourRegistry>();
        // Filled before it is handed over, because the move below leaves the local pointer empty.
        registerStateBehaviours(*registry);
        engine.provide(std::move(registry));
    }
    registerGameScenes(engine);
    registerSessionDump(engine);
    Summon::registerRewardDump(engine);
    registerTutorialDump(engine);
}

}  // namespace Vellum::Scenes
