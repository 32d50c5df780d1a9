#include "Scenes/PlaceholderScenes.hpp"

#include "Account/AuthManager.hpp"
#include "Account/PlayerDataManager.hpp"
#include "GameFlowSystem/BottomNavigator.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;

namespace {

// The home screen until it is built: the player's display name on the room's backdrop.
void buildHome(Engine& engine) {
    // The balances need a signed-in player, so their manager arrives with the home scene.
    engine.createObject("PlayerManagers").addComponent<PlayerDataManager>();

    auto& root = engine.createObject("GamePlay");
    root.addComponent<GameFlowSystem::BottomNavigator>();
    root.addComponent<Canvas>();

    auto& backdrop = engine.createObject("Backdrop", &root);
    backdrop.addComponent<RectTransform>().stretch();
    auto& room = backdrop.addComponent<Image>();
    room.color = {0.99f, 0.95f, 0.88f, 1};

    auto& nameObject = engine.createObject("PlayerDisplayName", &root);
    auto& rect = nameObject.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1.0f};
    rect.anchoredPosition = {0, -80};
    rect.sizeDelta = {480, 70};
    auto& name = nameObject.addComponent<Text>();
    name.fontSize = 40;
    name.text = AuthManager::IsInitialized() ? AuthManager::Instance().DisplayName : std::string();
}

}  // namespace

void registerPlaceholderScenes(SceneManager& scenes) {
    if (!scenes.isRegistered("GamePlay")) scenes.registerScene("GamePlay", buildHome);
    for (const char* name : {"Collections", "Adventure", "CatMarket", "GemStore", "Gacha", "Arena"}) {
        if (scenes.isRegistered(name)) continue;
        scenes.registerScene(name, [name = std::string(name)](Engine& engine) {
            auto& root = engine.createObject(name);
            root.addComponent<GameFlowSystem::BottomNavigator>();
            engine.createObject("Title", &root).addComponent<Text>().text = name;
        });
    }
}

}  // namespace Vellum::Scenes
