#pragma once

namespace Vellum {

// The economy's inventory definitions of the player's items.
inline constexpr const char* kCatDefinitionId = "AVAILABLECAT";    // instance data: the cat's progress
inline constexpr const char* kGiftDefinitionId = "AVAILABLEGIFT";  // instance data: {"count"}

}  // namespace Vellum
