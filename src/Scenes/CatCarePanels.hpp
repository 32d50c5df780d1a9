#pragma once

class CatDataInfoController;
class FriendshipViewController;
class GiftDisplay;

namespace Vellum::Platform {
class Engine;
class SceneObject;
}  // namespace Vellum::Platform

namespace Vellum::Scenes {

// Scene-object names of the cat-care panels (the runner scripts and the tutorial use them).
inline constexpr const char* kGiftBoxButton = "GiftBoxButton";
inline constexpr const char* kGiftList = "GiftList";
inline constexpr const char* kGiftListCloseButton = "GiftListCloseButton";
inline constexpr const char* kGiftBox = "GiftBox";
inline constexpr const char* kCostMultiplierButton = "Cost Multiplier Button";
inline constexpr const char* kPurchaseButton = "PurchaseButton";
inline constexpr const char* kCatStatPanel = "CatStatPanel";
inline constexpr const char* kCatLevelPanel = "CatLevelPanel";
inline constexpr const char* kFriendshipButton = "FriendshipButton";
inline constexpr const char* kFriendshipPanel = "FriendshipPanel";
inline constexpr const char* kFriendshipCloseButton = "FriendshipCloseButton";
inline constexpr const char* kFriendshipUpgradeButton = "FriendshipUpgradeButton";
// "FriendshipQuestButton1" .. "FriendshipQuestButton3"; list entries are "GiftEntry{id}".

// The cat level panel under `canvasRoot`: "CatStatPanel" with its flow graph and the card
// "CatLevelPanel" that slides in when a box is given, and sparkles over the cat.
CatDataInfoController& buildCatLevelPanel(Platform::Engine& engine, Platform::SceneObject& canvasRoot);

// The gift panel "GiftList" under `canvasRoot` (closed): the gift list, the bonus purchase
// with its multiplier, and the box "GiftBox" to drag onto the cat. `rewardControl` carries
// the reward panel for the shortfall panels; `levelPanel` shows the levels a box brings.
GiftDisplay& buildGiftPanel(Platform::Engine& engine, Platform::SceneObject& canvasRoot,
                            Platform::SceneObject* rewardControl, CatDataInfoController* levelPanel);

// The friendship panel "FriendshipPanel" under `canvasRoot` (closed).
FriendshipViewController& buildFriendshipPanel(Platform::Engine& engine, Platform::SceneObject& canvasRoot,
                                               Platform::SceneObject* rewardControl);

// The home screen's cat care: the three panels over `homeView` and the buttons
// "GiftBoxButton" and "FriendshipButton" in its side column "HomeSideButtons".
void addCatCareToHome(Platform::Engine& engine, Platform::SceneObject& homeView, Platform::SceneObject* rewardControl);

}  // namespace Vellum::Scenes
