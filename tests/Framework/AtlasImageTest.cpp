/*
 * Checks that an image looks up its sprite in an atlas by name, both on activation and through
 * SetSprite.
 */
#include "Framework/AtlasImage.hpp"
#include "Support/EngineFixture.hpp"

using namespace Vellum;

namespace {

class AtlasImageTest : public Testing::EngineFixture {};


TEST_F(AtlasImageTest, AtlasImageShowsTheAtlasSpriteByName) {
    auto atlas = std::make_shared<Platform::SpriteAtlas>("icons");
    auto cookie = std::make_shared<Platform::Sprite>();
    atlas->add("cookie", cookie);
    auto& object = engine->createObject("Icon");
    // Held inactive so that the atlas and the name are both set before activation does the lookup.
    object.SetActive(false);
    auto& image = object.addComponent<AtlasImage>();
    image.SetAtlas(atlas);
    image.spriteName = "cookie";
    EXPECT_EQ(image.sprite, nullptr) << "SetAtlas only stores the atlas";
    object.SetActive(true);
    EXPECT_EQ(image.sprite, cookie);
    image.SetSprite("missing");
    EXPECT_EQ(image.sprite, nullptr);
    EXPECT_EQ(image.spriteName, "missing");
}

}  // namespace
