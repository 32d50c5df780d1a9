#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Vellum {
class CatModel;
}
namespace Vellum::Platform {
class Image;
struct Sprite;
}  // namespace Vellum::Platform

namespace Vellum::ProfilePicture {

inline constexpr const char* kPortraitFolder = "Assets/Resources_moved/頭貼/";
inline constexpr std::int32_t kNoCatPictureID = 5;
inline constexpr std::int32_t kStarPortraitLevel = 20;

// The cat a profile picture number shows: with no owned cat the catalogue cat 5,
// otherwise the owned cat with that id, and when no owned cat carries it the home cat
// (or the first owned cat), so the picture is always one the player has.
const CatModel* catForPicture(std::int32_t pfpID);
// The portrait of a cat, its ★ variant when `starred`.
std::string portraitPath(const std::string& catName, bool starred);
// The portrait a profile view shows for a cat: ★ from star level 20.
std::string profilePortraitPath(const CatModel& cat);

// Loads a picture into `image` when the load succeeds and the image still exists; `done`
// runs after the load either way, told whether it succeeded, while the image exists.
void loadPicture(Platform::Image& image, const std::string& path, std::function<void(bool)> done = {});

}  // namespace Vellum::ProfilePicture
