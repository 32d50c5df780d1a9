/*
 * Checks that a skeleton figure placed in a UI canvas is drawn in canvas units from its
 * rectangle's pivot and lets clicks through. The canvas, the page under it and the figure are
 * built in that order; one frame runs, the canvas is drawn into a list, and the first item is
 * compared with the pivot.
 */
#include "Platform/Render/DrawList.hpp"
#include "Platform/Render/Texture.hpp"
#include "Platform/Skeleton/SkeletonGraphic.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/UiTree.hpp"
#include "Support/EngineFixture.hpp"
#include "TestSkeleton.hpp"

using namespace Vellum::Platform;

namespace {

class SkeletonGraphicTest : public Vellum::Testing::EngineFixture {};

TEST_F(SkeletonGraphicTest, PortraitDrawsInCanvasUnitsAtItsPivot) {
    std::string error;
    auto data = SkeletonData::parse(kTestSkeleton, error);
    ASSERT_TRUE(data) << error;
    // A figure without pictures draws nothing, so the attachments share one white pixel. The drawn
    // size comes from the attachment's width and height, 200 x 100 for the body.
    auto picture = Texture::fromPixels(1, 1, {0xFFFFFFFFu}, "p");
    for (auto& skin : data->skins) {
        for (auto& [slot, entries] : skin.attachments) {
            for (auto& [name, a] : entries) a.texture = picture;
        }
    }

    auto& canvasObject = engine->createObject("Canvas");
    auto& canvas = canvasObject.addComponent<Canvas>();
    canvas.scaleFactor = 2;
    canvasObject.addComponent<RectTransform>().stretch();
    auto& page = engine->createObject("CatRenderer", &canvasObject);
    auto& rect = page.addComponent<RectTransform>();
    rect.anchoredPosition = {86.7f, 85.46f};
    auto& portrait = SkeletonGraphic::NewSkeletonGraphic(page, data, "yes", "idle");
    EXPECT_EQ(portrait.Skeleton().skinName(), "yes");
    EXPECT_EQ(portrait.AnimationState().currentName(0), "idle");
    EXPECT_FALSE(portrait.raycastTarget) << "a portrait does not swallow clicks";

    frames(1);
    DrawList list;
    drawCanvases(*engine, list, 1);
    ASSERT_EQ(list.size(), 3u) << "body, eyes, hat";
    const DrawItem& body = list.items()[0];
    EXPECT_EQ(body.space, DrawSpace::Screen);
    // Body's top-left corner at (-100, 100) skeleton px = canvas units, 2 px each, from the pivot.
    Vec2 pivot = rect.screenPivot();
    EXPECT_NEAR(body.vertices[0].position.x, pivot.x - 200, 1e-3f);
    EXPECT_NEAR(body.vertices[0].position.y, pivot.y + 200, 1e-3f);
    // The canvas holds nothing but this figure, and its raycastTarget is off, so the hit test
    // finds nothing.
    EXPECT_EQ(raycastUI(*engine, pivot), nullptr);
}

}  // namespace
