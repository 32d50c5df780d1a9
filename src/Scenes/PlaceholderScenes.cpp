#include "Scenes/PlaceholderScenes.hpp"

#include "GameFlowSystem/BottomNavigator.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Text.hpp"

#include <string>

namespace Vellum::Scenes {

void registerPlaceholderScenes(Platform::SceneManager& scenes) {
    for (const char* name : {"GamePlay", "Collections", "Adventure", "CatMarket", "GemStore", "Gacha", "Arena"}) {
        if (scenes.isRegistered(name)) continue;
        scenes.registerScene(name, [name = std::string(name)](Platform::Engine& engine) {
            auto& root = engine.createObject(name);
            root.addComponent<GameFlowSystem::BottomNavigator>();
            engine.createObject("Title", &root).addComponent<Platform::Text>().text = name;
        });
    }
}

}  // namespace Vellum::Scenes
