/*
 * Checks how a mesh attachment gets from skeleton JSON to the draw list. One test parses a good
 * triangle, draws it and compares positions, uvs and bounds with values worked out by hand. The
 * other feeds in damaged meshes and expects no data and a message that names the fault. Both wrap
 * the mesh in the same small skeleton.
 */
#include "Platform/Render/DrawList.hpp"
#include "Platform/Render/Texture.hpp"
#include "Platform/Skeleton/SkeletonAnimation.hpp"
#include "Support/EngineFixture.hpp"

#include <string>

using namespace Vellum::Platform;

namespace {

// The mesh text goes in unchanged and must be a complete JSON object. It hangs on the bone "tail",
// which sits 100 pixels right of the root and is turned by 90 degrees, at 100 pixels per unit.
std::string meshFigure(const std::string& mesh) {
    return R"({ "skeleton": { "name": "tail", "pixelsPerUnit": 100 },
      "bones": [ { "name": "root" }, { "name": "tail", "parent": "root", "x": 100, "rotation": 90 } ],
      "slots": [ { "name": "tail", "bone": "tail", "attachment": "tail" } ],
      "skins": { "default": { "tail": { "tail": )" +
           mesh + R"( } } },
      "animations": { "idle": { "duration": 1 } } })";
}

// Vertices are x, y pairs in pixels in the bone's space, so vertex 1 is (100, 0) and vertex 2 is
// (0, 50). The uvs pair up with them in the same order.
const std::string kTriangle = R"({ "type": "mesh", "image": "parts/tail.png",
    "vertices": [ 0, 0, 100, 0, 0, 50 ], "uvs": [ 0, 1, 1, 1, 0, 0 ], "triangles": [ 0, 1, 2 ] })";

class MeshAttachmentTest : public Vellum::Testing::EngineFixture {};

TEST_F(MeshAttachmentTest, MeshDrawsItsTrianglesInTheBonesSpace) {
    std::string error;
    auto data = SkeletonData::parse(meshFigure(kTriangle), error);
    ASSERT_TRUE(data) << error;
    // The texture is set by hand, so no image file is needed. Taking the first entry at each level
    // works because the skeleton has one skin, one slot and one attachment.
    data->skins[0].attachments.begin()->second.begin()->second.texture =
        Texture::fromPixels(1, 1, {0xFFFFFFFFu}, "tail");
    auto& figure = SkeletonAnimation::AddToSceneObject(engine->createObject("Tail"), data);
    DrawList list;
    figure.Draw(list);
    ASSERT_EQ(list.size(), 1u);
    const DrawItem& item = list.items()[0];
    ASSERT_EQ(item.vertices.size(), 3u);
    EXPECT_EQ(item.indices, (std::vector<int>{0, 1, 2}));
    // The bone sits 100 px right, turned a quarter: its x axis points up.
    EXPECT_NEAR(item.vertices[1].position.x, 1.0f, 1e-4f);
    // Vertex 1 at (100, 0) turns to (0, 100), moves by the bone's 100 to (100, 100) and becomes
    // (1, 1) in units. Vertex 2 at (0, 50) turns to (-50, 0) and ends at (0.5, 0).
    EXPECT_NEAR(item.vertices[1].position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(item.vertices[2].position.x, 0.5f, 1e-4f);
    EXPECT_EQ(item.vertices[2].uv, (Vec2{0, 0}));
    Bounds2D b = figure.localBounds();
    // Vertex 0 lands at (1, 0), so the figure spans 0.5 to 1 across and 0 to 1 upwards.
    EXPECT_NEAR(b.size.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.size.y, 1.0f, 1e-4f);
}

TEST_F(MeshAttachmentTest, DamagedMeshesAreRefused) {
    struct Case {
        const char* mesh;
        const char* fault;
    };
    // Each mesh case breaks one rule and keeps the others, so the message shows which check
    // refused it. Index 3, for example, is one past the last of three vertices.
    for (auto c : {Case{R"({ "type": "mesh", "image": "t.png", "vertices": [0, 0, 1, 0], "uvs": [0, 0, 1, 0], "triangles": [0, 1, 0] })",
                        "at least three vertices"},
                   Case{R"({ "type": "mesh", "image": "t.png", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0], "triangles": [0, 1, 2] })",
                        "one uv pair per vertex"},
                   Case{R"({ "type": "mesh", "image": "t.png", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 3] })",
                        "outside its vertices"},
                   Case{R"({ "type": "mesh", "image": "t.png", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1] })",
                        "not index triples"},
                   Case{R"({ "type": "mesh", "image": "t.png", "vertices": [0, 0, 1e30, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2] })",
                        "out of range"},
                   Case{R"({ "type": "spline", "image": "t.png" })", "unknown type \"spline\""}}) {
        // A new string for each case, so an earlier message cannot satisfy a later check.
        std::string error;
        EXPECT_EQ(SkeletonData::parse(meshFigure(c.mesh), error), nullptr) << c.mesh;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    // A mesh of a hundred thousand triangles is refused before anything is built from it.
    std::string triangles = "0, 1, 2";
    // Starts at 1 because the string already holds one triple, which makes 100000 in all. Each
    // index is in range, so only the number of them can be the reason for refusal.
    for (int i = 1; i < 100000; ++i) triangles += ", 0, 1, 2";
    const std::string huge = R"({ "type": "mesh", "image": "t.png", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [)" +
                             triangles + "] }";
    std::string error;
    EXPECT_EQ(SkeletonData::parse(meshFigure(huge), error), nullptr);
    EXPECT_NE(error.find("more than 30000"), std::string::npos) << error;
}

}  // namespace
