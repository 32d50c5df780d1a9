#include "Account/ProfilePicture.hpp"

#include "Cats/CatDataManager.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/UI/Image.hpp"

namespace Vellum::ProfilePicture {

using namespace Platform;

const CatModel* catForPicture(std::int32_t pfpID) {
    if (!CatDataManager::IsInitialized()) return nullptr;
    auto& cats = CatDataManager::Instance();
    if (cats.AvailableCats().empty()) return cats.getCatDatabaseByID(kNoCatPictureID);
    if (const CatModel* chosen = cats.getAvailableCatByID(pfpID)) return chosen;
    // A number no owned cat carries (the default 5 of a player who never had cat 5): the
    // picture is one the player owns, the home cat, else the first cat they got.
    if (cats.CurrentCat && cats.isCatAvailable(cats.CurrentCat->id)) return cats.CurrentCat;
    return cats.AvailableCats().front().get();
}

std::string portraitPath(const std::string& catName, bool starred) {
    return std::string(kPortraitFolder) + catName + (starred ? "★" : "") + ".png";
}

std::string profilePortraitPath(const CatModel& cat) {
    return portraitPath(cat.name, cat.starLevel >= kStarPortraitLevel);
}

// Without a texture cache this returns at once: `done` is not called and the image keeps its
// sprite.
void loadPicture(Image& image, const std::string& path, std::function<void(bool)> done) {
    TextureCache* cache = textureCache();
    if (!cache) return;
    Ref<Image> target(&image);
    cache->loadSpriteAsync(path, [target, path, done = std::move(done)](SpriteLoadResult result) {
        // A view gone before its picture arrived drops the picture.
        Image* image = target.get();
        if (!image) return;
        if (result.success) {
            image->sprite = result.sprite;
        } else {
            Log::error("Cannot load the picture " + path + ": " + result.error);
        }
        if (done) done(result.success);
    });
}

}  // namespace Vellum::ProfilePicture
