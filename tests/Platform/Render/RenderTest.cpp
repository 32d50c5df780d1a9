/*
 * Draws small scenes through an offscreen device and compares single pixels, draw statistics and
 * saved screenshots with values worked out by hand. The fixture installs the presentation on the
 * engine and adds a camera; a test then creates objects, steps the engine with frames() and reads
 * the result with at(). Some tests go past the scene and work on a DrawList, the device or the
 * texture cache directly. Positions are logical screen points on a 540 x 960 screen with the
 * origin at the bottom left, so its centre is 270, 480.
 */
#include "Platform/Input/Camera.hpp"
#include "Platform/Assets.hpp"
#include "Platform/Render/DrawList.hpp"
#include "Platform/Render/GraphicsDevice.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Render/Renderer.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Support/EngineFixture.hpp"

#include <SDL_image.h>

#include <cstring>
#include <fstream>

using namespace Vellum::Platform;

namespace Vellum::Testing {
namespace {

// Colours are packed as 0xRRGGBBAA, so 0xFF0000FF is opaque red and a low byte of 0x80 makes the
// picture about half see-through.
std::shared_ptr<Texture> solid(std::uint32_t rgba, int w = 10, int h = 10) {
    return Texture::fromPixels(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h), rgba), "solid");
}

// A square of one colour in the world.
class Square : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    // Only the position is taken from the transform; turning or scaling a Square's object does not
    // change what it draws.
    void Draw(DrawList& list) override {
        list.sprite(DrawSpace::World, sortKey(), *sprite, transform().position().xy(), 0, {1, 1}, {1, 1, 1, 1});
    }
};

// Gives each test an offscreen screen and a main camera at a scale that keeps the arithmetic
// simple: world point (x, y) appears at 270 + 100x, 480 + 100y while the camera stands at the
// origin.
class RenderTest : public EngineFixture {
protected:
    void SetUp() override {
        // The base fixture has to run first, because the presentation is installed on its engine.
        EngineFixture::SetUp();
        PresentationOptions screen;
        screen.display = PresentationOptions::Display::Offscreen;
        std::string error;
        presentation = installPresentation(*engine, screen, error);
        ASSERT_NE(presentation.device, nullptr) << error;
        auto& cam = engine->createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
        // The size is half the visible height: 9.6 units fill 960 pixels.
        camera->orthographicSize = 4.8f;  // 100 pixels per unit
        camera->backgroundColor = {0, 0, 0, 1};
    }
    // The pixel at a logical screen point (origin bottom left).
    std::uint32_t at(float x, float y) {
        // The device counts rows from the top, so y = 0 reads row 959 and y = 959 reads row 0.
        // Fractions are cut off, and the point must lie on the screen.
        return presentation.device->pixel(static_cast<int>(x), 959 - static_cast<int>(y));
    }
    // Makes a square of 100 x 100 screen pixels centred on the world point. The object belongs to
    // the engine, and the returned reference is good while that object lives.
    Square& square(const std::string& name, Vec2 world, std::uint32_t rgba, const char* layer = "Default", int order = 0) {
        auto& o = engine->createObject(name);
        o.transform().setPosition({world.x, world.y, 0});
        auto& s = o.addComponent<Square>();
        s.sprite = Sprite::whole(solid(rgba), name, 10);  // 10 texture pixels per unit: 1 x 1 units
        s.sortingLayerName = layer;
        s.sortingOrder = order;
        return s;
    }
    Presentation presentation;
    // Borrowed from the engine's camera object, so that tests can move the view.
    Camera* camera = nullptr;
};

// Red covers x 220 to 320 and green x 270 to 370, both y 430 to 530, so they overlap at the centre
// and only green reaches x 350. Blue is centred on 470, 780. Green's order of 100 against red's -5
// shows that the layer is compared before the order.
TEST_F(RenderTest, WorldSpritesGoThroughTheCameraInSortingOrder) {
    square("Red", {0, 0}, 0xFF0000FF, "AlwaysOnTop", -5);
    square("Green", {0.5f, 0}, 0x00FF00FF, "Default", 100);
    square("Blue", {2, 3}, 0x0000FFFF);
    frames();
    EXPECT_EQ(at(270, 480), 0xFF0000FFu);        // the top layer wins whatever its order
    EXPECT_EQ(at(270 + 80, 480), 0x00FF00FFu);   // green shows right of the red square
    EXPECT_EQ(at(270 + 200, 480 + 300), 0x0000FFFFu);
    EXPECT_EQ(at(20, 20), 0x000000FFu);
    // The camera moves the world the other way.
    camera->transform().setPosition({2, 3, 0});
    // With the camera at (2, 3), blue's world position falls on the screen centre.
    frames();
    EXPECT_EQ(at(270, 480), 0x0000FFFFu);
}

// The expected order is 2, 3, 1, 0 by submission number. World items come before screen items, the
// first part of the key outranks the second, so {0, 2} goes before {1, 0}, and the two equal keys
// keep the order they were added in.
TEST_F(RenderTest, DrawListKeepsSubmissionOrderWithinAKey) {
    DrawList list;
    auto t = solid(0xFFFFFFFF);
    list.fill(DrawSpace::Screen, {0, 0}, {0, 0, 1, 1}, {1, 1, 1, 1});
    list.image(DrawSpace::World, {1, 0}, t, {0, 0, 10, 10}, {0, 0, 1, 1}, {1, 1, 1, 1});
    list.image(DrawSpace::World, {0, 2}, t, {0, 0, 10, 10}, {0, 0, 1, 1}, {1, 1, 1, 1});
    list.image(DrawSpace::World, {0, 2}, t, {0, 0, 10, 10}, {0, 0, 1, 1}, {1, 1, 1, 1});
    list.sort();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.items()[0].sequence, 2u);
    EXPECT_EQ(list.items()[1].sequence, 3u);
    EXPECT_EQ(list.items()[2].sequence, 1u);
    EXPECT_EQ(list.items()[3].space, DrawSpace::Screen);  // the UI draws over the world
}

TEST_F(RenderTest, QuadMeshesKeepTheirPictureTurnedAndMirrored) {
    // A 2 x 2 picture: red, green on top; blue, white below.
    auto picture = Texture::fromPixels(2, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF}, "quadrants");
    // Corners run clockwise from the top left, with v = 0 at the picture's top row. The two
    // triangles share the diagonal from corner 0 to corner 2.
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    struct Case {
        const char* name;
        float angle;
        bool mirrored;
        std::uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {"upright", 0, false, 0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF},
        {"turned a quarter", 90, false, 0x00FF00FF, 0xFFFFFFFF, 0xFF0000FF, 0x0000FFFF},
        {"mirrored", 0, true, 0x00FF00FF, 0xFF0000FF, 0xFFFFFFFF, 0x0000FFFF},
        {"half a turn", 180, false, 0xFFFFFFFF, 0x0000FFFF, 0x00FF00FF, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        const float s = 100, rad = c.angle * 3.14159265f / 180;
        const Vec2 local[4] = {{-s, s}, {s, s}, {s, -s}, {-s, -s}};
        Vertex v[4];
        for (int i = 0; i < 4; ++i) {
            Vec2 l = local[i];
            // Only the corner moves and its texture coordinate stays, which flips the picture. It
            // also reverses the winding of both triangles, so a device that dropped back faces
            // would fail this case.
            if (c.mirrored) l.x = -l.x;
            // Turns the corner counterclockwise about 270, 480. At 90 degrees the top left corner
            // (-100, 100) goes to (-100, -100), so red ends up at the bottom left.
            Vec2 p{270 + l.x * std::cos(rad) - l.y * std::sin(rad), 480 + l.x * std::sin(rad) + l.y * std::cos(rad)};
            v[i] = {p, uv[i], {1, 1, 1, 1}};
        }
        DrawList list;
        list.triangles(DrawSpace::Screen, {}, picture, v, indices);
        presentation.device->render(list, CameraView{}, {0, 0, 0, 1});
        // The quad spans 200 pixels, so points 50 pixels from the centre on both axes lie in the
        // middle of a quadrant, away from the edges where colours may blend.
        EXPECT_EQ(at(220, 530), c.topLeft) << c.name;
        EXPECT_EQ(at(320, 530), c.topRight) << c.name;
        EXPECT_EQ(at(220, 430), c.bottomLeft) << c.name;
        EXPECT_EQ(at(320, 430), c.bottomRight) << c.name;
    }
}

TEST_F(RenderTest, FillImagesShowOnlyTheirFilledPart) {
    auto& canvasObject = engine->createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    auto& o = engine->createObject("Fill", &canvasObject);
    auto& rt = o.addComponent<RectTransform>();
    rt.sizeDelta = {200, 200};  // centred: x 170..370, y 380..580
    auto& image = o.addComponent<Image>();
    image.sprite = Sprite::whole(solid(0xFFFFFFFF, 20, 20));
    image.type = Image::Type::Filled;

    struct Case {
        Image::FillMethod method;
        float amount;
        Vec2 filled;
        Vec2 empty;
    };
    // Horizontal at 0.5 fills x 170 to 270, and vertical at 0.25 fills y 380 to 430, from the
    // bottom. Radial at 0.75 leaves just the upper left quarter empty.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0.5f, {200, 480}, {340, 480}},
        {Image::FillMethod::Vertical, 0.25f, {270, 400}, {270, 500}},
        {Image::FillMethod::Radial360, 0.25f, {330, 540}, {210, 540}},  // clockwise from the top: the upper right
        {Image::FillMethod::Radial360, 0.75f, {210, 420}, {210, 540}},
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillAmount = c.amount;
        frames();
        EXPECT_EQ(at(c.filled.x, c.filled.y), 0xFFFFFFFFu) << static_cast<int>(c.method) << " " << c.amount;
        EXPECT_EQ(at(c.empty.x, c.empty.y), 0x000000FFu) << static_cast<int>(c.method) << " " << c.amount;
    }
    // An amount of zero must leave even the centre of the box showing the background.
    image.fillAmount = 0;
    frames();
    EXPECT_EQ(at(270, 480), 0x000000FFu);
}

// A full-screen UI picture under a canvas, as a screen's backdrop is.
Image& screenPicture(Engine& engine, const char* name, std::uint32_t rgba, int order) {
    auto& canvasObject = engine.createObject(std::string(name) + "Canvas");
    canvasObject.addComponent<Canvas>().sortingOrder = order;
    auto& o = engine.createObject(name, &canvasObject);
    o.addComponent<RectTransform>().stretch();
    auto& image = o.addComponent<Image>();
    image.sprite = Sprite::whole(solid(rgba, 20, 20));
    return image;
}

// An opaque full-screen picture lets the renderer skip the background and whatever lies below. The
// two items left are the backdrop and the badge; the badge is too small to count as a screen
// layer.
TEST_F(RenderTest, AnOpaqueFullScreenPictureReplacesTheBackgroundAndWhatLiesUnderIt) {
    square("UnderTheBackdrop", {0, 0}, 0xFF0000FF);
    auto& backdrop = screenPicture(*engine, "Backdrop", 0x336699FF, 0);
    auto& badge = engine->createObject("Badge", &backdrop.sceneObject());
    auto& badgeRect = badge.addComponent<RectTransform>();
    badgeRect.sizeDelta = {40, 40};  // centred on 270, 480
    badge.addComponent<Image>().sprite = Sprite::whole(solid(0xFFFF00FF));
    frames();
    const auto& drawn = presentation.device->lastFrame();
    EXPECT_EQ(drawn.screenLayers, 1) << "the backdrop alone covers the screen: no clear, no background fill";
    EXPECT_EQ(drawn.itemsDrawn, 2u) << "the square under the backdrop is not drawn";
    EXPECT_EQ(at(10, 10), 0x336699FFu);
    EXPECT_EQ(at(270, 480), 0xFFFF00FFu);

    // A see-through layer hides nothing: the background and what is under it are drawn.
    backdrop.color.a = 0.5f;
    frames();
    EXPECT_EQ(presentation.device->lastFrame().screenLayers, 2);
    EXPECT_EQ(presentation.device->lastFrame().itemsDrawn, 3u);
    // The tint goes back to opaque, so in the next frame the texture's own alpha of 0x80 is what
    // brings the background back.
    backdrop.color.a = 1;
    backdrop.sprite = Sprite::whole(solid(0x33669980, 20, 20));  // a picture with see-through pixels
    frames();
    EXPECT_EQ(presentation.device->lastFrame().screenLayers, 2);
}

// The 40 x 20 picture grows to 200 x 100 in the 200 x 200 box, a band from y 430 to 530. So y 520
// is inside it and y 540 is not.
TEST_F(RenderTest, PreserveAspectFitsThePictureInsideTheBox) {
    auto& canvasObject = engine->createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    auto& o = engine->createObject("Wide", &canvasObject);
    o.addComponent<RectTransform>().sizeDelta = {200, 200};
    auto& image = o.addComponent<Image>();
    image.sprite = Sprite::whole(solid(0xFFFFFFFF, 40, 20));  // twice as wide as high
    image.preserveAspect = true;
    frames();
    EXPECT_EQ(at(270, 480 + 40), 0xFFFFFFFFu);
    EXPECT_EQ(at(270, 480 + 60), 0x000000FFu);  // above the 100-high band
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheLogicalScreen) {
    square("Red", {0, 0}, 0xFF0000FF);
    frames();
    auto file = dataDir->path() / "out" / "frame.png";
    std::string error;
    ASSERT_TRUE(presentation.render->saveScreenshot(file, error)) << error;
    SDL_Surface* back = IMG_Load(file.string().c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 540);
    EXPECT_EQ(back->h, 960);
    SDL_FreeSurface(back);
}

TEST_F(RenderTest, AWindowsScreenshotIsTheOffscreenFrame) {
    std::string error;
    auto window = GraphicsDevice::createWindow(540, 960, "test", error, /*forceSoftware=*/true);
    // A machine without a video driver cannot open a window, which says nothing about the
    // renderer, so the test is skipped there.
    if (!window) GTEST_SKIP() << "no video driver: " << error;
    square("Red", {0, 0}, 0xFF0000FF);
    frames();
    auto offscreenShot = dataDir->path() / "offscreen.png";
    ASSERT_TRUE(presentation.render->saveScreenshot(offscreenShot, error)) << error;

    // The same frame drawn by a render system that shows a window.
    RenderSystem windowed(*engine, std::move(window));
    // Draws the scene as it stands, without stepping the engine, so both pictures show the same
    // moment.
    windowed.renderNow();
    auto windowShot = dataDir->path() / "window.png";
    ASSERT_TRUE(windowed.saveScreenshot(windowShot, error)) << error;
    SDL_Surface* a = IMG_Load(offscreenShot.string().c_str());
    SDL_Surface* b = IMG_Load(windowShot.string().c_str());
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    // Both pictures are brought to the same four-byte pixel format, so that their bytes can be
    // compared directly.
    SDL_Surface* ca = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* cb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    bool same = true;
    for (int y = 0; y < ca->h && same; ++y) {
        // Rows are compared one at a time over width x 4 bytes, because the pitch may include
        // padding whose content means nothing.
        same = std::memcmp(static_cast<char*>(ca->pixels) + y * ca->pitch, static_cast<char*>(cb->pixels) + y * cb->pitch,
                           static_cast<std::size_t>(ca->w) * 4) == 0;
    }
    EXPECT_TRUE(same);
    // Converting makes new surfaces, so the loaded ones and the converted ones are each freed.
    for (SDL_Surface* s : {a, b, ca, cb}) SDL_FreeSurface(s);
}

// The two failures must stay apart: a file that is not there says "no picture", while one that is
// found but cannot be decoded says "cannot read". The loader's root is the data directory, and the
// leading "Assets/" of a path stands for that root.
TEST_F(RenderTest, MissingAndDamagedPicturesFailWithAnError) {
    std::ofstream(dataDir->path() / "broken.png") << "not a picture";
    AssetLoader assets({dataDir->path()}, engine->mainThread());
    TextureCache cache(assets, engine->mainThread());
    auto missing = cache.loadSprite("Assets/nothing/here.png");
    EXPECT_FALSE(missing.success);
    EXPECT_NE(missing.error.find("no picture"), std::string::npos);
    auto broken = cache.loadSprite("Assets/broken.png");
    EXPECT_FALSE(broken.success);
    EXPECT_NE(broken.error.find("cannot read"), std::string::npos);

    // An image whose picture is missing says so once, not every frame.
    auto& canvasObject = engine->createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    auto& o = engine->createObject("Img", &canvasObject);
    o.addComponent<RectTransform>();
    o.addComponent<Image>().spritePath = "Assets/nothing/here.png";
    frames(3);
    EXPECT_EQ(log->count("Image 'Img'"), 1u);
}

}  // namespace
}  // namespace Vellum::Testing
