#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// Scene-object names of the collection book and the cat page (runner scripts, the tutorial).
inline constexpr const char* kCollectionsScene = "Collections";
inline constexpr const char* kCollectionBackButton = "BackToMain";
inline constexpr const char* kCollectionFilterPrefix = "CollectionFilter";  // 0 all, 1 to 5 the tiers S to D
inline constexpr const char* kCatInfoCanvas = "CatInfoCanvas";
inline constexpr const char* kBackToCollection = "BackToCollection";
inline constexpr const char* kSummonCatButton = "SummonCatButton";
inline constexpr const char* kStarUpgradeButton = "StarUpgradeButton";
inline constexpr const char* kLetterPanel = "FriendshipLetterPanel";
inline constexpr const char* kLetterCloseButton = "LetterCloseButton";

// The collection book ("GameHandler" carries it): tier tabs, the progress line and a
// scrolling grid of cards; and the cat page "CatInfoCanvas", closed until a card opens it.
void buildCollectionScreen(Platform::Engine& engine);

}  // namespace Vellum::Scenes
