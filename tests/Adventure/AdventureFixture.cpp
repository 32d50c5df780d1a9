/*
 * Builds the adventure screen for its tests and plays the part of the player. SetUp readies the
 * catalogues, installs the presentation, then registers and loads the scene, and ends once the
 * maps have arrived. The helpers change the service or inject touches and then step frames until
 * the screen has followed. finishRun() only waits, so the taps a run needs must be made before it.
 */
#include "Adventure/AdventureFixture.hpp"

#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Scenes.hpp"
#include "Scenes/AdventureScreen.hpp"

namespace Vellum::Testing {

using namespace Platform;

void AdventureFixture::SetUp() {
    CatsFixture::SetUp();
    readyCatalogues();
    std::string error;
    presentation = installPresentation(*engine, PresentationOptions{}, error);
    engine->scenes().registerScene(Scenes::kAdventureScene, Scenes::buildAdventureScreen);
    ASSERT_TRUE(engine->scenes().loadScene(Scenes::kAdventureScene));
    adventure = engine->findObjectOfType<AdventureManager>();
    ASSERT_NE(adventure, nullptr);
    ASSERT_TRUE(stepUntil([&] { return !adventure->maps.empty(); })) << "the maps did not load";
    frames(3);  // the first ticket count
}

void AdventureFixture::grantTickets(int count) {
    // Worked out before the increment, since afterwards the service's balance would already
    // include it and the target would be too high.
    const auto target = serviceBalance(AdventureManager::ticketBalanceID) + count;
    await(hub->balances().incrementBalance(AdventureManager::ticketBalanceID, count));
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(stepUntil([&] { return adventure->adventureTickets == target; })) << "the tickets did not show";
}

void AdventureFixture::tapBuilding() {
    SceneObject* building = engine->find(Scenes::kAdventureBuilding);
    ASSERT_NE(building, nullptr);
    // The touch point comes from the building's place in the world, so it still hits if the layout
    // or the camera changes.
    const Vec2 at = Camera::main()->WorldToScreenPoint(building->transform().position()).xy();
    auto* input = engine->system<InputSystem>();
    input->injectTouch({0, at, {}, TouchPhase::Began});
    // The frame between the two touches lets the game see the press before the release.
    frames();
    input->injectTouch({0, at, {}, TouchPhase::Ended});
    frames();
}

void AdventureFixture::finishRun() {
    ASSERT_TRUE(stepUntil([&] { return !adventure->isRunning(); }, 900)) << "the run did not end";
}

}  // namespace Vellum::Testing
